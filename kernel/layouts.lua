-- The UI editor's side of the kernel: layouts are items of the module "layout" whose value holds
-- a tree of windows ("root", each window's "children"); the layout map from file path to layout
-- id, the fonts added to the project and the window clipboard. Window edits go through the value
-- tree's operations, and new windows are announced with ADD_WIDGETS, before the answer. The map
-- and the fonts are saved with the project ("layouts.json").
local json = require "kernel.json"
local trees = require "kernel.trees"
local nodes = require "kernel.nodes"
local paths = require "kernel.paths"
local modules = require "kernel.modules"
local host = require "kernel.host"
local project = require "kernel.project"
local modify_flag = require "kernel.modify_flag"

local M = {}

local OK, FAIL = { ok = true }, { ok = false }

-- The screen the windows' relative sizes refer to; only the game knows the real one.
local SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 720
local PRESET_FONTS = { "DejaVuSans", "DroidSansFallback" }

local layout_map = {} -- layout file path -> layout id
local fonts = {} -- font files added to the project
local clipboard = {} -- copied windows, as JSON
local current -- the id of the layout shown for editing
M.root_shown = false

local function text(v)
    return type(v) == "string" and v or nil
end

local new_id = require("kernel.ids").new

local function current_tree()
    return current and modules.tree("layout", current)
end

-- A window value with fresh ids, its children's included.
local function fresh(window)
    window.id = { value = new_id() }
    for _, child in ipairs(window.children or {}) do
        fresh(child)
    end
    return window
end

local function find_window(node, id, path)
    if node.members.id.members.value.value == id then
        return node, path
    end
    for i, child in ipairs(node.members.children.items) do
        local found, at = find_window(child, id, path .. "/children/" .. i)
        if found then
            return found, at
        end
    end
    return nil
end

function M.show_root()
    M.root_shown = true
    return OK
end

function M.hide_root()
    M.root_shown = false
    return OK
end

-- Loads the layout file at path as the item id (a new item when the layout is not loaded yet).
function M.load_layout(p)
    local path, id = text(p[1]), text(p[2])
    if not path or not id or id == "" then
        return FAIL
    end
    if not modules.has("layout", id) then
        local name = path:match("([^/\\]+)%.layout$") or path
        local root = { id = { value = new_id() }, gui_type = "DefaultWindow", name = "root" }
        if modules.create("layout", id, { name = { value = name }, path = path, root = root }) ~= id then
            return FAIL
        end
    end
    if layout_map[path] ~= id then
        layout_map[path] = id
        modify_flag.set(true)
    end
    return OK
end

function M.get_layout_map()
    local data = {}
    for path, id in pairs(layout_map) do
        data[path] = id
    end
    return { ok = true, data = data }
end

function M.open_layout(p)
    local id = text(p[1])
    if not id or not modules.has("layout", id) then
        return FAIL
    end
    current = id
    return OK
end

function M.update_layout_window()
    return { ok = current_tree() ~= nil }
end

-- A layout file moved (new path) or deleted (empty new path).
function M.update_layout_path(p)
    local old, new = text(p[1]), text(p[2])
    local id = old and layout_map[old]
    if not id or not new then
        return FAIL
    end
    layout_map[old] = nil
    if new ~= "" then
        layout_map[new] = id
        trees.op_assign({ modules.tree("layout", id).id, "", "path", new })
    end
    modify_flag.set(true)
    return OK
end

function M.add_font(p)
    local path = text(p[1])
    if not path then
        return FAIL
    end
    for _, f in ipairs(fonts) do
        if f == path then
            return OK
        end
    end
    fonts[#fonts + 1] = path
    modify_flag.set(true)
    return OK
end

function M.delete_font(p)
    for i, f in ipairs(fonts) do
        if f == p[1] then
            table.remove(fonts, i)
            modify_flag.set(true)
            return OK
        end
    end
    return FAIL
end

function M.preset_font_count()
    return { ok = true, count = #PRESET_FONTS }
end

-- Adds a window of the type at index (1-based; -1 or 0 the end) of the children at path.
function M.add_window(p)
    local tree = current_tree()
    local path, index, gui_type = text(p[1]), p[2], text(p[3])
    local x, y = p[4], p[5]
    if not tree or not path or not gui_type or type(index) ~= "number" or type(x) ~= "number" or type(y) ~= "number" then
        return FAIL
    end
    local array = nodes.find(tree.root, path)
    if not array or not array.array then
        return FAIL
    end
    local id = new_id()
    local window = { id = { value = id }, gui_type = gui_type, name = gui_type .. "_" .. (#array.items + 1),
                     pos = { UDim_X = { Offect = x }, UDim_Y = { Offect = y } } }
    local at = index >= 1 and math.tointeger(index) or json.null
    if not trees.op_insert({ tree.id, path, at, json.null, window }).ok then
        return FAIL
    end
    host.notify("ADD_WIDGETS", { id_list = json.array({ id }) })
    return OK
end

-- Deletes the windows with the ids; the layout's root stays.
function M.del_window(p)
    local tree = current_tree()
    if not tree or not json.is_array(p[1]) then
        return FAIL
    end
    local list = {}
    for _, id in ipairs(p[1]) do
        local window, path = find_window(tree.root.members.root, id, "root")
        if window and path ~= "root" then
            list[#list + 1] = path
        end
    end
    paths.remove_all(tree, list)
    return { ok = #list > 0 }
end

function M.copy_window(p)
    local tree = current_tree()
    if not tree or not json.is_array(p[1]) then
        return FAIL
    end
    local copied = {}
    for _, entry in ipairs(p[1]) do
        local node = json.is_object(entry) and text(entry.path) and nodes.find(tree.root, entry.path)
        if not node or node.def.name ~= "Window" then
            return FAIL
        end
        copied[#copied + 1] = nodes.to_json(node)
    end
    clipboard = copied
    return OK
end

function M.copy_count()
    return { ok = true, data = #clipboard }
end

-- Pastes the copied windows, with fresh ids, into the children at path.
function M.paste_window(p)
    local tree = current_tree()
    local path, index = text(p[1]), type(p[2]) == "number" and math.tointeger(p[2])
    local array = tree and path and nodes.find(tree.root, path)
    if not array or not array.array or #clipboard == 0 then
        return FAIL
    end
    local ids = json.array()
    for i, window in ipairs(clipboard) do
        local value = fresh(json.decode(json.encode(window)))
        local at = index and index >= 1 and index + i - 1 or json.null
        if not trees.op_insert({ tree.id, path, at, json.null, value }).ok then
            return FAIL
        end
        ids[#ids + 1] = value.id.value
    end
    host.notify("ADD_WIDGETS", { id_list = ids })
    return OK
end

-- Moves the windows at the paths into the children of the window at target, at index (0 or less
-- appends); a window cannot move below itself, nor can the root move.
function M.move_window_tier(p)
    local tree = current_tree()
    local target, list, index = text(p[1]), p[2], type(p[3]) == "number" and math.tointeger(p[3])
    local into = tree and target and nodes.find(tree.root, target)
    if not into or not into.members or into.def.name ~= "Window" or not json.is_array(list) or not index then
        return FAIL
    end
    return { ok = paths.move(tree, list, into, "children", index >= 1 and index or nil) }
end

-- A drag step in view pixels is a step in layout pixels: this kernel draws no scaled view.
function M.adaptpos(p)
    if type(p[1]) ~= "number" or type(p[2]) ~= "number" then
        return FAIL
    end
    return { ok = true, pos = { x = p[1], y = p[2] } }
end

-- The window's rectangle on the screen, from its own and its ancestors' positions and sizes.
function M.window_rect(p)
    local tree = current_tree()
    local path
    if tree and text(p[1]) then
        path = select(2, find_window(tree.root.members.root, p[1], "root"))
    end
    if not path then
        return FAIL
    end
    local left, top, width, height = 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT
    local node = tree.root
    for key in path:gmatch("[^/]+") do
        node = nodes.child(node, key)
        if node.members and node.def.name == "Window" then
            local pos, size = nodes.to_json(node.members.pos), nodes.to_json(node.members.size)
            left = left + pos.UDim_X.Scale * width + pos.UDim_X.Offect
            top = top + pos.UDim_Y.Scale * height + pos.UDim_Y.Offect
            width = size.UDim_X.Scale * width + size.UDim_X.Offect
            height = size.UDim_Y.Scale * height + size.UDim_Y.Offect
        end
    end
    return { ok = true, rect = { left = left, top = top, width = width, height = height } }
end

project.add_store("layouts.json", {
    load = function(saved)
        layout_map, fonts, clipboard, current = {}, {}, {}, nil
        if saved == nil then
            return true
        end
        if not json.is_object(saved) or not json.is_object(saved.layouts or {}) or not json.is_array(saved.fonts or {}) then
            return false, "needs \"layouts\" and \"fonts\""
        end
        for path, id in pairs(saved.layouts or {}) do
            if type(id) ~= "string" then
                return false, "the layout of " .. path .. " needs an id"
            end
            layout_map[path] = id
        end
        for i, f in ipairs(saved.fonts or {}) do
            if type(f) ~= "string" then
                return false, "font " .. i .. " needs a path"
            end
            fonts[i] = f
        end
        return true
    end,
    save = function()
        if next(layout_map) == nil and #fonts == 0 then
            return nil
        end
        return { layouts = layout_map, fonts = json.array(table.move(fonts, 1, #fonts, 1, {})) }
    end,
})

return M
