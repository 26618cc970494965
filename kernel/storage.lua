-- The scene editor's storage tree ("TREE_ID_STORAGE"): folders and stored objects under "list",
-- each with its own "children". Its edits go through the value tree's own operations, so the
-- editor's mirror follows by the usual notifications; the answers are not read. It is saved with
-- the project ("storage.json") once it holds anything.
local json = require "kernel.json"
local trees = require "kernel.trees"
local nodes = require "kernel.nodes"
local paths = require "kernel.paths"
local project = require "kernel.project"

local M = {}

local ID = "TREE_ID_STORAGE"
local OK, FAIL = { ok = true }, { ok = false }

function M.create_folder()
    return trees.op_insert({ ID, "list", json.null, json.null,
                             { name = "folder", type = "folder", children = json.array() } })
end

function M.delete_item(p)
    paths.remove_all(trees.get(ID), p)
    return OK
end

-- Each node is copied next to itself.
function M.repetition_item(p)
    local tree = trees.get(ID)
    for _, path in ipairs(paths.elements(tree, p)) do
        local parent, index = paths.split(path)
        trees.op_insert({ ID, parent, index + 1, json.null, nodes.to_json(nodes.find(tree.root, path)) })
    end
    return OK
end

-- Moves the nodes into the children of the node at target, or to the end of the top list when the
-- drop was on the empty viewport or target is empty.
function M.tier_changed(p)
    local position, target, list = p[1], p[2], p[3]
    if type(target) ~= "string" or not json.is_array(list) then
        return FAIL
    end
    local tree = trees.get(ID)
    if position == 3 or target == "" then
        return { ok = paths.move(tree, list, tree.root, "list") }
    end
    local into = nodes.find(tree.root, target)
    if not into or not into.members or not into.members.children then
        return FAIL
    end
    return { ok = paths.move(tree, list, into, "children") }
end

project.add_store("storage.json", {
    load = function(saved)
        trees.remove(ID)
        if not trees.add(ID, "Storage", saved) then
            return false, "does not fit the type Storage"
        end
        trees.get(ID).saved = true
        return true
    end,
    save = function()
        local tree = trees.get(ID)
        if #tree.root.members.list.items == 0 then
            return nil
        end
        return trees.to_json(tree)
    end,
})

return M
