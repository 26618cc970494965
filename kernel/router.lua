-- Request routing: decodes the envelope and finds the handler by "proto" and "type" (a short
-- envelope, without "proto", by "type" alone; a GAME OP by the operation named first in
-- "params"). Anything it cannot route is answered {"ok":false}.
--
-- Handlers take the "params" array ([] when absent) and return the answer table (or, for the
-- few requests answered with plain text, the text). The router
-- keeps no state of its own between calls, so a request may arrive while another is running.
local json = require "kernel.json"

local M = {}

local FAIL_TEXT = '{"ok":false}'

local full, short, game_ops = {}, {}, {}

function M.add(proto, kind, handler)
    full[proto] = full[proto] or {}
    full[proto][kind] = handler
end

function M.add_short(kind, handler)
    short[kind] = handler
end

function M.add_game_op(op, handler)
    game_ops[op] = handler
end

-- The answer text for one request text.
function M.handle(text)
    local req = type(text) == "string" and json.decode(text)
    if not json.is_object(req) or type(req.type) ~= "string" then
        return FAIL_TEXT
    end
    local params = req.params
    if params == nil or params == json.null then
        params = {}
    end
    if type(params) ~= "table" then
        return FAIL_TEXT
    end
    local handler
    if req.proto == nil then
        handler = short[req.type]
    elseif req.proto == "GAME" and req.type == "OP" then
        handler = game_ops[params[1]]
        params = table.move(params, 2, #params, 1, {})
    elseif type(req.proto) == "string" then
        handler = full[req.proto] and full[req.proto][req.type]
    end
    if not handler then
        return FAIL_TEXT
    end
    -- A few answers are plain text rather than JSON.
    local answer = handler(params)
    if type(answer) == "string" then
        return answer
    end
    return json.encode(answer)
end

return M
