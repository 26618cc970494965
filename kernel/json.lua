-- JSON for the kernel: cjson reads, and this module writes.
--
-- cjson cannot tell an empty array from an empty object and keeps only 14 significant digits, so
-- answers, notifications and saved files are written here: arrays are tables marked with
-- json.array (or sequences with a first element), numbers keep every digit of a double, object
-- members come out in ascending key order so the same data always gives the same text.
local cjson = require "cjson"

local M = {}

M.null = cjson.null

local array_mt = { __name = "json.array" }

-- Marks t as a JSON array, so that it is written as [] even when empty.
function M.array(t)
    return setmetatable(t or {}, array_mt)
end

-- Parses text; returns the value, or nil and a message without any of the text in it.
function M.decode(text)
    local ok, value = pcall(cjson.decode, text)
    if not ok then
        return nil, "malformed JSON"
    end
    return value
end

-- True when t holds only the keys 1..n (an empty table counts).
function M.is_array(t)
    if type(t) ~= "table" then
        return false
    end
    local n = #t
    for k in pairs(t) do
        if math.type(k) ~= "integer" or k < 1 or k > n then
            return false
        end
    end
    return true
end

-- True when t holds only string keys (an empty table counts).
function M.is_object(t)
    if type(t) ~= "table" or getmetatable(t) == array_mt then
        return false
    end
    for k in pairs(t) do
        if type(k) ~= "string" then
            return false
        end
    end
    return true
end

local encode

local function encode_number(n)
    if n ~= n or n == math.huge or n == -math.huge then
        error("cannot write a non-finite number as JSON", 0)
    end
    if math.type(n) == "integer" then
        return string.format("%d", n)
    end
    if n == math.floor(n) and math.abs(n) < 2 ^ 53 then
        return string.format("%d", math.tointeger(n))
    end
    return string.format("%.17g", n)
end

local function encode_table(t, out)
    if getmetatable(t) == array_mt or (t[1] ~= nil and M.is_array(t)) then
        out[#out + 1] = "["
        for i = 1, #t do
            if i > 1 then
                out[#out + 1] = ","
            end
            encode(t[i], out)
        end
        out[#out + 1] = "]"
        return
    end
    local keys = {}
    for k in pairs(t) do
        if type(k) ~= "string" then
            error("cannot write a table with non-string keys as a JSON object", 0)
        end
        keys[#keys + 1] = k
    end
    table.sort(keys)
    out[#out + 1] = "{"
    for i, k in ipairs(keys) do
        if i > 1 then
            out[#out + 1] = ","
        end
        out[#out + 1] = cjson.encode(k)
        out[#out + 1] = ":"
        encode(t[k], out)
    end
    out[#out + 1] = "}"
end

encode = function(v, out)
    local tv = type(v)
    if v == nil or v == cjson.null then
        out[#out + 1] = "null"
    elseif tv == "boolean" then
        out[#out + 1] = v and "true" or "false"
    elseif tv == "number" then
        out[#out + 1] = encode_number(v)
    elseif tv == "string" then
        out[#out + 1] = cjson.encode(v)
    elseif tv == "table" then
        encode_table(v, out)
    else
        error("cannot write a " .. tv .. " as JSON", 0)
    end
end

-- Compact JSON text of v.
function M.encode(v)
    local out = {}
    encode(v, out)
    return table.concat(out)
end

return M
