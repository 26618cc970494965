-- A kernel whose answers the host entry must refuse or report: each request text names a fault.
local core = require "editor.core"

function handle_editor_command(text)
    if text == "error" then
        error("kernel fault")
    elseif text == "number" then
        return 42
    elseif text == "table" then
        return {}
    elseif text == "uuid" then
        return GenUuid()
    elseif text == "notify" then
        return core.notify('{"type":"ECHO","params":{}}')
    elseif text == "deep" then
        -- Sends a notification while answering; the host asks again from inside it.
        core.notify('{"type":"NESTED","params":{}}')
        return "outer"
    end
    return nil
end
