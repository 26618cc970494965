-- Moving and removing elements of value-tree arrays by their paths ("list/2/children/1"), for the
-- trees whose editors address nodes by path. Every change goes through the tree's own operations,
-- so the editor hears of each.
local json = require "kernel.json"
local trees = require "kernel.trees"
local nodes = require "kernel.nodes"

local M = {}

-- The array path and 1-based position of an element path ("a/2/b/1" -> "a/2/b", 1), or nil.
function M.split(path)
    local parent, index = path:match("^(.*)/(%d+)$")
    return parent, index and math.tointeger(tonumber(index))
end

-- Orders element paths so that removing them one by one never shifts one still to come.
local function later_first(a, b)
    local na, nb = {}, {}
    for n in a:gmatch("%d+") do
        na[#na + 1] = tonumber(n)
    end
    for n in b:gmatch("%d+") do
        nb[#nb + 1] = tonumber(n)
    end
    for i = 1, math.min(#na, #nb) do
        if na[i] ~= nb[i] then
            return na[i] > nb[i]
        end
    end
    return #na > #nb
end

-- The paths among list that name array elements of the tree, later siblings first.
function M.elements(tree, list)
    local found = {}
    for _, path in ipairs(list) do
        if type(path) == "string" and M.split(path) and nodes.find(tree.root, path) then
            found[#found + 1] = path
        end
    end
    table.sort(found, later_first)
    return found
end

-- The path of target below node (node's own path given), or nil when it is not there.
function M.path_of(node, target, path)
    if node == target then
        return path
    end
    for key, child in pairs(node.members or {}) do
        local found = M.path_of(child, target, path == "" and key or path .. "/" .. key)
        if found then
            return found
        end
    end
    for i, child in ipairs(node.items or {}) do
        local found = M.path_of(child, target, path .. "/" .. i)
        if found then
            return found
        end
    end
    return nil
end

function M.remove_all(tree, list)
    for _, path in ipairs(M.elements(tree, list)) do
        local parent, index = M.split(path)
        trees.op_remove({ tree.id, parent, index })
    end
end

-- Moves the elements at list into the array that children_of(into) names, at position index
-- (nil appends), in list order. False, changing nothing, when an element would move into itself.
function M.move(tree, list, into, children_key, index)
    local values = {}
    for _, path in ipairs(list) do
        local node = type(path) == "string" and M.split(path) and nodes.find(tree.root, path)
        if not node or M.path_of(node, into, "") then
            return false
        end
        values[#values + 1] = nodes.to_json(node)
    end
    M.remove_all(tree, list)
    local dest = M.path_of(tree.root, into, "")
    dest = dest == "" and children_key or dest .. "/" .. children_key
    local count = #nodes.find(tree.root, dest).items
    local at = index and math.min(index, count + 1) or nil
    for i, value in ipairs(values) do
        trees.op_insert({ tree.id, dest, at and at + i - 1 or json.null, json.null, value })
    end
    return true
end

return M
