-- New ids for what the kernel creates: the host's UUIDs when it offers them, else a counter.
local M = {}

local count = 0

function M.new()
    if GenUuid then
        return GenUuid()
    end
    count = count + 1
    return string.format("id-%d", count)
end

return M
