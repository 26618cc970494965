-- JSON for the kernel: cjson reads, and the host's writer "editor.json" writes.
--
-- cjson cannot tell an empty array from an empty object and keeps only 14 significant digits, so
-- answers, notifications and saved files are written by the host's writer: arrays are tables
-- marked with json.array (or sequences with a first element), numbers keep every digit of a
-- double, object members come out in ascending key order so the same data always gives the same
-- text.
local cjson = require "cjson"
local writer = require "editor.json"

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

-- Compact JSON text of v; raises an error for what JSON cannot hold (functions, non-finite
-- numbers, tables with keys of mixed kinds, nesting deeper than the editor reads).
function M.encode(v)
    return writer.encode(v, array_mt)
end

return M
