-- Value nodes: the kernel's form of a typed value. Every node knows its type (a definition of
-- kernel.types) and the member declaration it was made for, so attribute reads and edits are
-- checked against the metas the editor sees.
--
--   leaf   {def, decl, attrs, value}        number, bool, string and enum values
--   struct {def, decl, attrs, members}      members by identifier; def is the concrete type
--   array  {def, decl, attrs, items, array = true}   def is the element type
--
-- attrs holds the attributes set at run time (NODE_SET_ATTR); declared ones come from the metas.
local json = require "kernel.json"
local types = require "kernel.types"

local M = {}

local build

local function build_one(def, v, decl)
    if def.specifier ~= "struct" then
        return { def = def, decl = decl, attrs = {}, value = v }
    end
    local concrete = types.concrete(def, v)
    local node = { def = concrete, decl = decl, attrs = {}, members = {} }
    for _, m in ipairs(concrete.members) do
        local mv = v[m.identifier]
        if mv == nil then
            mv = concrete.default[m.identifier]
        end
        node.members[m.identifier] = build(types.get(m.type), m.array, mv, m)
    end
    return node
end

-- A node for value v, which must fit (types.check_value).
build = function(def, array, v, decl)
    if not array then
        return build_one(def, v, decl)
    end
    local node = { def = def, decl = decl, attrs = {}, items = {}, array = true }
    for i, e in ipairs(v) do
        node.items[i] = build_one(def, e, decl)
    end
    return node
end

-- A node for v, or nil when v does not fit the type.
function M.from_json(def, array, v, decl)
    if v == nil or not types.check_value(def, array, v) then
        return nil
    end
    return build(def, array, v, decl)
end

-- A node holding the default of one value of def (array elements are single values).
function M.default(def, decl)
    return build_one(def, types.default_of(def), decl)
end

function M.to_json(node)
    if node.array then
        local list = json.array()
        for i, item in ipairs(node.items) do
            list[i] = M.to_json(item)
        end
        return list
    elseif node.members then
        local obj = { __OBJ_TYPE = node.def.name }
        for key, child in pairs(node.members) do
            obj[key] = M.to_json(child)
        end
        return obj
    end
    return node.value
end

-- The child of node under key: a member identifier, or a 1-based position as decimal text.
function M.child(node, key)
    if node.array then
        local i = key:match("^[1-9]%d*$") and math.tointeger(tonumber(key))
        return i and node.items[i]
    elseif node.members then
        return node.members[key]
    end
    return nil
end

-- The node at path ("" is root itself; keys joined with "/").
function M.find(root, path)
    if path == "" then
        return root
    end
    local node, start = root, 1
    repeat
        local stop = path:find("/", start, true)
        local key = path:sub(start, (stop or 0) - 1)
        node = key ~= "" and M.child(node, key)
        if not node then
            return nil
        end
        start = stop and stop + 1
    until not stop
    return node
end

-- The node's attributes: its type's, then its declaration's, then those set at run time.
function M.attrs(node)
    local all = {}
    local layers = { node.array and {} or node.def.attrs, node.decl and node.decl.attrs or {}, node.attrs }
    for _, layer in ipairs(layers) do
        for k, v in pairs(layer) do
            all[k] = v
        end
    end
    return all
end

local function fits(node, v)
    if node.array then
        if not json.is_array(v) then
            return false
        end
        for i = 1, math.min(#v, #node.items) do
            if not fits(node.items[i], v[i]) then
                return false
            end
        end
        return true
    elseif node.members then
        if not json.is_object(v) then
            return false
        end
        for key, child in pairs(node.members) do
            if v[key] ~= nil and not fits(child, v[key]) then
                return false
            end
        end
        return true
    end
    return types.check_value(node.def, false, v)
end

local function apply(node, v)
    local changed = false
    if node.array then
        for i = 1, math.min(#v, #node.items) do
            changed = apply(node.items[i], v[i]) or changed
        end
    elseif node.members then
        for key, child in pairs(node.members) do
            if v[key] ~= nil then
                changed = apply(child, v[key]) or changed
            end
        end
    elseif node.value ~= v then
        node.value = v
        changed = true
    end
    return changed
end

-- Assigns v the way the editor's mirror applies an assignment: a struct member by member, an
-- array element by element, keeping its size, members and elements v lacks keeping their value.
-- Returns whether anything changed, or nil (changing nothing) when v does not fit.
function M.assign(node, v)
    if v == nil or not fits(node, v) then
        return nil
    end
    return apply(node, v)
end

return M
