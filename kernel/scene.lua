-- The scene editor's side of the kernel: the selection and its clipboard, the edit folder, the
-- tool modes, the move speed and scene size, the active value node and the editor input. This
-- kernel runs no game world, so what only the game can do (part geometry, placing and picking in
-- the world, moving the camera, filling blocks) is refused with {"ok":false}, as a game without
-- a world would answer; the requests are still routed, so the editor sees the refusal.
local trees = require "kernel.trees"
local nodes = require "kernel.nodes"
local host = require "kernel.host"
local modify_flag = require "kernel.modify_flag"

local M = {}

local OK, FAIL = { ok = true }, { ok = false }

local FOCUS_MODES = { common = true, frame_p = true }

-- The state the editor's requests change; kept for the session, not saved.
M.state = {
    selection = {}, -- ids of the selected objects (entities and regions), in click order
    clipboard = {}, -- ids cut or copied
    edit_folder = nil,
    focus_mode = "common",
    select_region = false,
    send_block_list = false,
    send_region = false,
    coordinate_axis = "",
    move_speed = 6,
    width = 0,
    height = 0,
    active = nil, -- {tree, path} of the active value node
    editor = "", -- the active editor front
    wheel = 0,
    pressed = {}, -- keys and mouse buttons held
    log_operation = false,
    receptor_bound = false,
}
local state = M.state

local function text(v)
    return type(v) == "string" and v or nil
end

-- A fire-and-forget request that only the game world can carry out.
function M.game_only()
    return FAIL
end

function M.check_sceneui_in_receptor()
    return { ok = true, results = false }
end

function M.drag_item_effect()
    return { ok = false, data = "" }
end

function M.change_edit_folder(p)
    local folder = text(p[1])
    if not folder or folder == "" then
        return FAIL
    end
    state.edit_folder = folder
    return OK
end

function M.clear_edit_folder()
    state.edit_folder = nil
    return OK
end

local function select_only(p)
    local id = text(p[1])
    if not id then
        return FAIL
    end
    state.selection = { id }
    return OK
end
M.entity_item_click = select_only
M.region_item_click = select_only

function M.copy()
    state.clipboard = table.move(state.selection, 1, #state.selection, 1, {})
    return { ok = #state.clipboard > 0 }
end

function M.cut()
    local answer = M.copy()
    state.selection = {}
    return answer
end

function M.delete()
    local had = #state.selection > 0
    state.selection = {}
    return { ok = had }
end

function M.paste()
    return { ok = #state.clipboard > 0 }
end

-- Leaving a tool: the selection and the frame tool's switches go, the wheel total starts again.
function M.esc()
    state.selection = {}
    state.select_region, state.send_block_list, state.send_region = false, false, false
    state.wheel = 0
    host.notify("CLEAR_WHEEL_VALUE", {})
    return OK
end

function M.focusmode(p)
    if not FOCUS_MODES[p[1]] then
        return FAIL
    end
    state.focus_mode = p[1]
    return OK
end

local function switch(name)
    return function(p)
        if type(p[1]) ~= "boolean" then
            return FAIL
        end
        state[name] = p[1]
        return OK
    end
end
M.select_region = switch("select_region")
M.send_block_list = switch("send_block_list")
M.send_region = switch("send_region")
M.log_operation = switch("log_operation")

function M.coordinateaxis(p)
    if not text(p[1]) then
        return FAIL
    end
    state.coordinate_axis = p[1]
    return OK
end

local function size(name)
    return function(p)
        if p[1] ~= "Set" or type(p[2]) ~= "number" or p[2] < 0 then
            return { ok = false, value = state[name] }
        end
        state[name] = p[2]
        return { ok = true, value = state[name] }
    end
end
M.scene_width = size("width")
M.scene_height = size("height")

-- "Get" answers the speed in force, "Set" sets it (1 to 12) and answers it.
function M.move_speed(p)
    local speed = type(p[2]) == "number" and math.tointeger(p[2])
    if p[1] == "Set" then
        if not speed or speed < 1 or speed > 12 then
            return { ok = false, value = state.move_speed }
        end
        state.move_speed = speed
    elseif p[1] ~= "Get" then
        return { ok = false, value = state.move_speed }
    end
    return { ok = true, value = state.move_speed }
end

function M.active_node(p)
    local tree = trees.get(text(p[1]))
    local path = text(p[2])
    if not tree or not path or not nodes.find(tree.root, path) then
        return FAIL
    end
    state.active = { tree = tree.id, path = path }
    return OK
end

function M.inactive_node()
    state.active = nil
    return OK
end

function M.switch_editor(p)
    if not text(p[1]) then
        return FAIL
    end
    state.editor = p[1]
    return OK
end

-- Undo and redo of the game scene: the world keeps that history, and this kernel has none.
function M.undo_redo()
    host.notify("CAN_UNDO_REDO", { can_undo = false, can_redo = false })
    return FAIL
end

function M.modified()
    return { ok = true, data = modify_flag.modified }
end

local INPUT_ACTIONS = { Press = true, Release = true }

function M.key_event(p)
    local key = type(p[2]) == "number" and math.tointeger(p[2])
    if not INPUT_ACTIONS[p[1]] or not key then
        return FAIL
    end
    state.pressed["key" .. key] = p[1] == "Press" or nil
    return OK
end

function M.mouse_event(p)
    if not (INPUT_ACTIONS[p[1]] or p[1] == "Move") or type(p[2]) ~= "number" or type(p[3]) ~= "number"
        or math.type(p[4]) ~= "integer" then
        return FAIL
    end
    if p[1] ~= "Move" then
        state.pressed["button" .. p[4]] = p[1] == "Press" or nil
    end
    return OK
end

function M.mouse_wheel(p)
    if math.type(p[1]) ~= "integer" then
        return FAIL
    end
    state.wheel = p[1]
    return OK
end

-- The view lost the keyboard: nothing is held any more, and the wheel total starts again.
function M.lost_focus()
    state.pressed = {}
    state.wheel = 0
    host.notify("CLEAR_WHEEL_VALUE", {})
    return OK
end

function M.unbind_receptor()
    state.receptor_bound = false
    return OK
end

-- A part key names a part of the game world; without one the name is the key itself.
function M.part_name(p)
    return { ok = text(p[1]) ~= nil, name = text(p[1]) or "" }
end

return M
