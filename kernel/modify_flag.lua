-- Whether the project holds changes that are not saved yet; the editor hears of every change of it.
local host = require "kernel.host"

local M = { modified = false }

function M.set(modified)
    if M.modified == modified then
        return
    end
    M.modified = modified
    host.notify("MODIFY_FLAG", { modified = modified })
end

-- Forgets the flag without telling the editor: a project is being opened or closed.
function M.reset()
    M.modified = false
end

return M
