-- The kernel's way to the editor: every notification goes through "editor.core"'s notify, which
-- hands it to the host.
local json = require "kernel.json"
local core = require "editor.core"

local M = {}

-- Sends {"type": kind, "params": params}. No caller needs the editor's answer, so it is left
-- unread: every request that edits a tree pays for this call.
function M.notify(kind, params)
    core.notify(json.encode({ type = kind, params = params }))
end

return M
