-- Reading the arguments of a request: a value of the expected kind, or nil.
local M = {}

function M.text(v)
    return type(v) == "string" and v or nil
end

-- A whole number (2.0 counts), as an integer.
function M.int(v)
    return type(v) == "number" and math.tointeger(v) or nil
end

return M
