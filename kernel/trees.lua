-- Value trees by id, and the VALUE requests that read and edit them.
--
-- Every edit changes the kernel's tree first, then tells the editor what changed (the editor's
-- mirror changes only on that notification), then answers. An edit of a tree that belongs to the
-- project also raises the modified flag.
local json = require "kernel.json"
local types = require "kernel.types"
local nodes = require "kernel.nodes"
local host = require "kernel.host"
local modify_flag = require "kernel.modify_flag"

local M = {}

local OK, FAIL = { ok = true }, { ok = false }

-- id -> {id, root, file (the project file of a project tree), saved (saved with the project by
-- the module that owns it), created (made by TREE_CREATE)}
local trees = {}
local created_count = 0
-- Ids of created trees differ from those of an earlier kernel in the same editor, whose mirrors
-- may still be around when a game is opened again.
local session = GenUuid and GenUuid():sub(1, 8) or string.format("%x", os.time())

local function text(v)
    return type(v) == "string" and v or nil
end

local function int(v)
    return type(v) == "number" and math.tointeger(v) or nil
end

local function edited(tree)
    if tree.file or tree.saved then
        modify_flag.set(true)
    end
end

-- Adds a tree under id whose root is the struct value v of the type named type_name.
function M.add(id, type_name, v, file)
    local def = types.get(type_name)
    if not def or def.specifier ~= "struct" then
        return nil
    end
    local root = nodes.from_json(def, false, v == nil and def.default or v)
    if not root then
        return nil
    end
    local tree = { id = id, root = root, file = file }
    trees[id] = tree
    return tree
end

function M.clear()
    trees = {}
end

function M.get(id)
    return trees[id]
end

function M.remove(id)
    trees[id] = nil
end

-- Marks a tree's owner as changed: the project has unsaved changes.
M.edited = edited

-- The trees that are saved with the project, ordered by id.
function M.project_trees()
    local list = {}
    for _, tree in pairs(trees) do
        if tree.file then
            list[#list + 1] = tree
        end
    end
    table.sort(list, function(a, b)
        return a.id < b.id
    end)
    return list
end

function M.to_json(tree)
    return nodes.to_json(tree.root)
end

-- The node a request addresses by tree id, parent path and key ("" for the node at path).
local function address(id, path, index)
    local tree = trees[text(id)]
    if not tree or not text(path) or not text(index) then
        return nil
    end
    local node = nodes.find(tree.root, path)
    if node and index ~= "" then
        node = nodes.child(node, index)
    end
    return node, tree
end

-- The array node a request addresses by tree id and path.
local function array_at(id, path)
    local tree = trees[text(id)]
    local node = tree and text(path) and nodes.find(tree.root, path)
    if not node or not node.array then
        return nil
    end
    return node, tree
end

function M.tree_create(p)
    local type_name = text(p[1])
    local v = p[2]
    if not type_name then
        return FAIL
    end
    if v == json.null then
        v = nil
    end
    created_count = created_count + 1
    local id = string.format("TREE_CREATED_%s_%d", session, created_count)
    if not M.add(id, type_name, v) then
        return FAIL
    end
    trees[id].created = true
    return { ok = true, data = id }
end

function M.tree_sync(p)
    local tree = trees[text(p[1])]
    if not tree then
        return FAIL
    end
    return { ok = true, data = M.to_json(tree) }
end

-- Only trees made by TREE_CREATE go away; the kernel's own trees stay.
function M.tree_delete(p)
    local tree = trees[text(p[1])]
    if not tree or not tree.created then
        return FAIL
    end
    trees[tree.id] = nil
    return OK
end

function M.node_copy(p)
    local node = address(p[1], p[2], p[3])
    if not node then
        return FAIL
    end
    return { ok = true, data = nodes.to_json(node) }
end

function M.op_assign(p)
    local node, tree = address(p[1], p[2], p[3])
    if not node then
        return FAIL
    end
    local changed = nodes.assign(node, p[4])
    if changed == nil then
        return FAIL
    end
    if changed then
        host.notify("PROPERTY_ASSIGN", { id = tree.id, path = p[2], index = p[3], val = nodes.to_json(node) })
        edited(tree)
    end
    return OK
end

-- Rebuilds a struct member as a new object of the named type (the member's type or one derived
-- from it); val is the type name, or an object naming it in "__OBJ_TYPE".
function M.op_ctor(p)
    local parent, tree = address(p[1], p[2], "")
    local key, val = text(p[3]), p[4]
    if not parent or not parent.members or not key then
        return FAIL
    end
    local decl = parent.def.member_index[key]
    if not decl or decl.array then
        return FAIL
    end
    local value
    if type(val) == "string" then
        local def = types.get(val)
        value = def and def.default
    elseif json.is_object(val) then
        value = val
    end
    local def = value and types.get(value.__OBJ_TYPE)
    if not def or def.specifier ~= "struct" or not types.is_a(def, decl.type) then
        return FAIL
    end
    local node = nodes.from_json(def, false, value, decl)
    if not node then
        return FAIL
    end
    parent.members[key] = node
    host.notify("PROPERTY_CTOR", { id = tree.id, path = p[2], index = key, val = nodes.to_json(node) })
    edited(tree)
    return OK
end

-- Inserts at a 1-based position (null appends) an element of the array's type, or of the named
-- type derived from it; a null value inserts that type's default.
function M.op_insert(p)
    local array, tree = array_at(p[1], p[2])
    if not array then
        return FAIL
    end
    local pos = p[3] == json.null and #array.items + 1 or int(p[3])
    if not pos or pos < 1 or pos > #array.items + 1 then
        return FAIL
    end
    local def = array.def
    if p[4] ~= json.null then
        def = types.get(text(p[4]))
        if not def or not types.is_a(def, array.def.name) then
            return FAIL
        end
    end
    local node
    if p[5] == nil or p[5] == json.null then
        node = nodes.default(def, array.decl)
    else
        node = nodes.from_json(def, false, p[5], array.decl)
    end
    if not node then
        return FAIL
    end
    table.insert(array.items, pos, node)
    host.notify("PROPERTY_ARRAY_INSERT", { id = tree.id, path = p[2], index = pos, val = nodes.to_json(node) })
    edited(tree)
    return OK
end

-- Removes the element at a 1-based position; -1 removes the last one.
function M.op_remove(p)
    local array, tree = array_at(p[1], p[2])
    local pos = int(p[3])
    if not array or not pos then
        return FAIL
    end
    if pos == -1 then
        pos = #array.items
    end
    if pos < 1 or pos > #array.items then
        return FAIL
    end
    table.remove(array.items, pos)
    host.notify("PROPERTY_ARRAY_REMOVE", { id = tree.id, path = p[2], index = pos })
    edited(tree)
    return OK
end

-- Moves the element at position from so that it stands at position to (both 1-based).
function M.op_move(p)
    local array, tree = array_at(p[1], p[2])
    local from, to = int(p[3]), int(p[4])
    local n = array and #array.items or 0
    if not from or not to or from < 1 or from > n or to < 1 or to > n then
        return FAIL
    end
    if from ~= to then
        table.insert(array.items, to, table.remove(array.items, from))
        host.notify("PROPERTY_ARRAY_MOVE", { id = tree.id, path = p[2], from = from, to = to })
        edited(tree)
    end
    return OK
end

-- An attribute nobody declared or set reads as the empty text.
function M.node_attr(p)
    local node = address(p[1], p[2], p[3])
    local key = text(p[4])
    if not node or not key then
        return FAIL
    end
    return { ok = true, data = nodes.attrs(node)[key] or "" }
end

function M.node_attrs(p)
    local node = address(p[1], p[2], p[3])
    if not node then
        return FAIL
    end
    return { ok = true, data = nodes.attrs(node) }
end

function M.node_set_attr(p)
    local node, tree = address(p[1], p[2], p[3])
    local key, value = text(p[4]), text(p[5])
    if not node or not key or not value then
        return FAIL
    end
    if nodes.attrs(node)[key] ~= value then
        node.attrs[key] = value
        host.notify("PROPERTY_ATTR_CHANGED", { id = tree.id, path = p[2], index = p[3], key = key, value = value })
    end
    return OK
end

return M
