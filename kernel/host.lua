-- The kernel's way to the editor: every notification goes through "editor.core"'s notify, which
-- hands it to the host and returns the host's answer.
local json = require "kernel.json"
local core = require "editor.core"

local M = {}

-- Sends {"type": kind, "params": params}; returns the answer object ({} when there is none).
function M.notify(kind, params)
    local answer = core.notify(json.encode({ type = kind, params = params }))
    local doc = type(answer) == "string" and json.decode(answer)
    return json.is_object(doc) and doc or {}
end

return M
