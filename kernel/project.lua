-- The open project: its folder (given by the host), its trees, and saving them there.
--
-- Each project tree is kept in one JSON file of the game folder, named by the kernel's own tree
-- list, never by a request. A save writes each file beside its place first and then renames it
-- over the old one, so a failed save leaves the previous file whole.
local lfs = require "lfs"
local json = require "kernel.json"
local trees = require "kernel.trees"
local modify_flag = require "kernel.modify_flag"

local M = {}

local game_path

-- Kernel state saved beside the trees: file -> {load = function(value or nil), save = function()}.
local stores = {}

-- Registers state kept in one JSON file of the game folder; load gets the file's value (nil when
-- there is none: the state starts empty), save returns the value to write, or nil when the state
-- is empty (the file is then removed, so a project without such state has no such file).
function M.add_store(file, store)
    stores[#stores + 1] = { file = file, load = store.load, save = store.save }
end

local function read_file(path)
    local f = io.open(path, "rb")
    if not f then
        return nil
    end
    local text = f:read("a")
    f:close()
    return text
end

local function write_atomically(path, text)
    local tmp = path .. ".tmp"
    local f = io.open(tmp, "wb")
    if not f then
        return false
    end
    local written = f:write(text)
    local closed = f:close()
    if not written or not closed or not os.rename(tmp, path) then
        os.remove(tmp)
        return false
    end
    return true
end

-- Opens the project in folder path with the kernel's trees ({id, type, file} each, file only for
-- trees saved with the project); a project file that is there but unreadable stops the opening.
function M.open(path, tree_list)
    if lfs.attributes(path, "mode") ~= "directory" then
        error("the game folder does not exist", 0)
    end
    trees.clear()
    modify_flag.reset()
    game_path = path
    for _, t in ipairs(tree_list) do
        local value
        if t.file then
            if not t.file:match("^[%w_%-][%w_%-%.]*$") then
                error("tree " .. t.id .. ": its file must be a plain file name", 0)
            end
            local text = read_file(path .. "/" .. t.file)
            if text then
                value = json.decode(text)
                if value == nil then
                    error("project file " .. t.file .. " is not JSON", 0)
                end
            end
        end
        if not trees.add(t.id, t.type, value, t.file) then
            error(string.format("tree %s: %s does not fit type %s", t.id, t.file or "the default", t.type), 0)
        end
    end
    for _, store in ipairs(stores) do
        local text = read_file(path .. "/" .. store.file)
        local value = text and json.decode(text)
        if text and value == nil then
            error("project file " .. store.file .. " is not JSON", 0)
        end
        local ok, err = store.load(value)
        if not ok then
            error("project file " .. store.file .. ": " .. tostring(err), 0)
        end
    end
end

-- Writes every project tree; true when all were written.
function M.save()
    if not game_path then
        return false
    end
    for _, tree in ipairs(trees.project_trees()) do
        if not write_atomically(game_path .. "/" .. tree.file, json.encode(trees.to_json(tree))) then
            return false
        end
    end
    for _, store in ipairs(stores) do
        local value = store.save()
        local path = game_path .. "/" .. store.file
        if value == nil then
            if lfs.attributes(path, "mode") and not os.remove(path) then
                return false
            end
        elseif not write_atomically(path, json.encode(value)) then
            return false
        end
    end
    modify_flag.set(false)
    return true
end

-- Drops the project's data; what was not saved is lost.
function M.close()
    trees.clear()
    for _, store in ipairs(stores) do
        store.load(nil)
    end
    modify_flag.reset()
    game_path = nil
end

return M
