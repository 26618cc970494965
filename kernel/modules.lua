-- The project's modules and their items. Each module holds items of one struct type; each item's
-- data is a value tree the editor mirrors by the id ITEM_DATA hands out. Creating, copying and
-- deleting an item tells the editor (ITEM_NEW, ITEM_DEL) before the answer. The items are saved
-- with the project in "modules.json", each module's items in their order.
local json = require "kernel.json"
local types = require "kernel.types"
local trees = require "kernel.trees"
local host = require "kernel.host"
local modify_flag = require "kernel.modify_flag"
local project = require "kernel.project"

local M = {}

local FAIL = { ok = false }

-- name -> {name, type, ids = {item ids in order}}
local modules, module_names = {}, {}

local function text(v)
    return type(v) == "string" and v or nil
end

local function tree_id(module, item)
    return "ITEM:" .. module .. ":" .. item
end

-- Declares the modules ({name, type} each, type a struct type); called once at start.
function M.declare(list)
    for _, m in ipairs(list) do
        local def = types.get(m.type)
        assert(type(m.name) == "string" and def and def.specifier == "struct", "a module needs a name and a struct type")
        modules[m.name] = { name = m.name, type = m.type, ids = {} }
        module_names[#module_names + 1] = m.name
    end
    table.sort(module_names)
end

function M.has(module, item)
    return trees.get(tree_id(module, item)) ~= nil
end

-- The item's value tree, or nil.
function M.tree(module, item)
    return trees.get(tree_id(module, item))
end

local function add(module, item, value)
    if not trees.add(tree_id(module.name, item), module.type, value) then
        return false
    end
    trees.get(tree_id(module.name, item)).saved = true
    module.ids[#module.ids + 1] = item
    return true
end

-- A free id: the proposed one when it is free, else base followed by "_" and the first free number.
local function free_id(module, proposed, base)
    if proposed and proposed ~= "" and not M.has(module.name, proposed) then
        return proposed
    end
    local n = 1
    while M.has(module.name, base .. "_" .. n) do
        n = n + 1
    end
    return base .. "_" .. n
end

-- Creates an item (value nil: the type's default) under a free id near proposed; tells the editor.
function M.create(module_name, proposed, value)
    local module = modules[module_name]
    if not module then
        return nil
    end
    local item = free_id(module, proposed, module.name)
    if not add(module, item, value) then
        return nil
    end
    host.notify("ITEM_NEW", { module = module.name, item = item })
    modify_flag.set(true)
    return item
end

function M.delete(module_name, item)
    local module = modules[module_name]
    if not module or not M.has(module_name, item) then
        return false
    end
    trees.remove(tree_id(module_name, item))
    for i, id in ipairs(module.ids) do
        if id == item then
            table.remove(module.ids, i)
            break
        end
    end
    host.notify("ITEM_DEL", { module = module_name, item = item })
    modify_flag.set(true)
    return true
end

function M.module_list()
    return { ok = true, data = json.array(table.move(module_names, 1, #module_names, 1, {})) }
end

function M.item_list(p)
    local module = modules[text(p[1])]
    if not module then
        return FAIL
    end
    return { ok = true, data = json.array(table.move(module.ids, 1, #module.ids, 1, {})) }
end

function M.item_prop(p)
    local module, item = text(p[1]), text(p[2])
    local tree = module and item and M.tree(module, item)
    if not tree then
        return FAIL
    end
    local name = tree.root.members.name
    local shown = name and name.members and name.members.value and name.members.value.value or ""
    return { ok = true, data = { id = item, name = shown, type = tree.root.def.name } }
end

function M.item_data(p)
    local module, item = text(p[1]), text(p[2])
    if not module or not item or not M.has(module, item) then
        return FAIL
    end
    return { ok = true, data = tree_id(module, item) }
end

function M.item_new(p)
    local module, proposed, value = text(p[1]), p[2], p[3]
    if value == json.null then
        value = nil
    end
    local item = module and M.create(module, text(proposed), value)
    return item and { ok = true, data = item } or FAIL
end

function M.item_copy(p)
    local module, item, proposed = text(p[1]), text(p[2]), text(p[3])
    local tree = module and item and M.tree(module, item)
    if not tree then
        return FAIL
    end
    local copy = M.create(module, free_id(modules[module], proposed, item), trees.to_json(tree))
    return copy and { ok = true, data = copy } or FAIL
end

-- Whether the scene still uses the item: this kernel places no items in a world.
function M.check_item(p)
    local module, item = text(p[1]), text(p[2])
    return { ok = module ~= nil and item ~= nil and M.has(module, item), data = false }
end

function M.item_del(p)
    local module, item = text(p[1]), text(p[2])
    return { ok = module ~= nil and item ~= nil and M.delete(module, item) }
end

project.add_store("modules.json", {
    load = function(saved)
        for _, module in pairs(modules) do
            for _, item in ipairs(module.ids) do
                trees.remove(tree_id(module.name, item))
            end
            module.ids = {}
        end
        if saved == nil then
            return true
        end
        if not json.is_object(saved) then
            return false, "needs an object of modules"
        end
        for name, items in pairs(saved) do
            local module = modules[name]
            if not module or not json.is_array(items) then
                return false, "unknown module " .. name
            end
            for _, entry in ipairs(items) do
                if type(entry) ~= "table" or not text(entry.id) or M.has(name, entry.id)
                    or not add(module, entry.id, entry.value) then
                    return false, "a bad item in module " .. name
                end
            end
        end
        return true
    end,
    save = function()
        local saved
        for name, module in pairs(modules) do
            if #module.ids > 0 then
                local items = json.array()
                for i, item in ipairs(module.ids) do
                    items[i] = { id = item, value = trees.to_json(M.tree(name, item)) }
                end
                saved = saved or {}
                saved[name] = items
            end
        end
        return saved
    end,
})

return M
