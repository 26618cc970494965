-- The recording bracket: START_RECORD and STOP_RECORD enclose a group of edits that belong
-- together. Brackets nest; a stop without a start is refused.
local M = { depth = 0 }

function M.start()
    M.depth = M.depth + 1
    return { ok = true }
end

function M.stop()
    if M.depth == 0 then
        return { ok = false }
    end
    M.depth = M.depth - 1
    return { ok = true }
end

return M
