-- Maps, regions and the map camera: the current map (an item of the module "map", shown in the
-- scene state's "active_map"), the camera of each map, map position records, regions taken from
-- the frame tool's picked rectangle, the focused module item and the palette. Records, regions
-- and cameras are saved with the project ("maps.json").
local json = require "kernel.json"
local trees = require "kernel.trees"
local nodes = require "kernel.nodes"
local modules = require "kernel.modules"
local project = require "kernel.project"
local modify_flag = require "kernel.modify_flag"

local M = {}

local OK, FAIL = { ok = true }, { ok = false }
local SCENE_STATE = "TREE_ID_SCENE_STATE"

local state = { current = "", cameras = {}, positions = {}, regions = {} }
local focus -- {module, item} of the focused item
local palette = { name = "", mode = "" }

local function text(v)
    return type(v) == "string" and v or nil
end

local function scene_value(key)
    local tree = trees.get(SCENE_STATE)
    return tree and nodes.to_json(tree.root.members[key])
end

function M.curr_map_name()
    return { ok = state.current ~= "", name = state.current }
end

function M.change_map(p)
    local map = text(p[1])
    if not map or not modules.has("map", map) then
        return FAIL
    end
    state.current = map
    trees.op_assign({ SCENE_STATE, "", "active_map", map })
    return OK
end

local function camera_of(v)
    if not json.is_object(v) then
        return nil
    end
    local camera = {}
    for _, k in ipairs({ "x", "y", "z" }) do
        if type(v[k]) ~= "number" then
            return nil
        end
        camera[k] = v[k]
    end
    return camera
end

-- The camera of the current map (the origin until one is set).
function M.get_map_camera()
    return state.cameras[state.current] or { x = 0, y = 0, z = 0 }
end

function M.set_map_camera(p)
    local camera = camera_of(p[1])
    if not camera then
        return FAIL
    end
    state.cameras[state.current] = camera
    modify_flag.set(true)
    return OK
end

function M.set_map_pos(p)
    local key = text(p[1])
    if not key or not json.is_object(p[2]) then
        return FAIL
    end
    state.positions[key] = p[2]
    modify_flag.set(true)
    return OK
end

function M.get_map_pos(p)
    local key = text(p[1])
    return key and state.positions[key] or {}
end

-- The records and cameras are written with the project; asking to keep them marks it changed.
function M.save_map_pos()
    modify_flag.set(true)
    return OK
end

-- The rectangle the frame tool picked, when it holds one.
function M.finish_region()
    if not scene_value("rect_pick_state") then
        return { ok = false }
    end
    return { ok = true, region = scene_value("rect_pick_region") }
end

-- Keeps the picked rectangle as a new region of the current map.
function M.add_region()
    local region = M.finish_region()
    if not region.ok then
        return FAIL
    end
    local list = state.regions[state.current] or json.array()
    list[#list + 1] = region.region
    state.regions[state.current] = list
    modify_flag.set(true)
    return OK
end

function M.replace_focus(p)
    local module, item = text(p[1]), text(p[2])
    if not module or not item or not modules.has(module, item) then
        return FAIL
    end
    focus = { module = module, item = item }
    return OK
end

function M.get_item_cfg()
    if not focus or not modules.has(focus.module, focus.item) then
        return {}
    end
    return { type = focus.module, cfg = focus.module .. "/" .. focus.item }
end

function M.set_palette(p)
    if not text(p[1]) or not text(p[2]) then
        return FAIL
    end
    palette = { name = p[1], mode = p[2] }
    return OK
end

project.add_store("maps.json", {
    load = function(saved)
        state = { current = "", cameras = {}, positions = {}, regions = {} }
        focus = nil
        if saved == nil then
            return true
        end
        if not json.is_object(saved) then
            return false, "needs an object"
        end
        for _, key in ipairs({ "cameras", "positions", "regions" }) do
            if saved[key] ~= nil and not json.is_object(saved[key]) then
                return false, key .. " needs an object"
            end
            state[key] = saved[key] or {}
        end
        for map, camera in pairs(state.cameras) do
            if not camera_of(camera) then
                return false, "the camera of " .. map .. " needs x, y and z"
            end
        end
        return true
    end,
    save = function()
        if next(state.cameras) == nil and next(state.positions) == nil and next(state.regions) == nil then
            return nil
        end
        return { cameras = state.cameras, positions = state.positions, regions = state.regions }
    end,
})

return M
