-- The game-side editor kernel. The host runs this chunk with two arguments: the folder of the
-- kernel's scripts and data, and the folder of the game to open. It defines the global
-- "handle_editor_command", through which the editor sends every request as JSON text and gets
-- the answer as JSON text.
local kernel_dir, game_path = ...
assert(type(kernel_dir) == "string" and type(game_path) == "string", "kernel and game folders needed")

-- The kernel's modules are "kernel.<name>", found in the kernel folder only.
table.insert(package.searchers, 2, function(name)
    local short_name = name:match("^kernel%.([%w_]+)$")
    if not short_name then
        return nil
    end
    local path = kernel_dir .. "/" .. short_name .. ".lua"
    local chunk, err = loadfile(path)
    if not chunk then
        return "\n\t" .. err
    end
    return chunk, path
end)

local json = require "kernel.json"
local types = require "kernel.types"
local trees = require "kernel.trees"
local records = require "kernel.records"
local project = require "kernel.project"
local game_ops = require "kernel.game_ops"
local router = require "kernel.router"
local modules = require "kernel.modules"
local storage = require "kernel.storage"
local lang = require "kernel.lang"
local triggers = require "kernel.triggers"
local layouts = require "kernel.layouts"
local scene = require "kernel.scene"
local maps = require "kernel.maps"
local actors = require "kernel.actors"

types.load_dir(kernel_dir .. "/types")

local function read_json(file, key)
    local f = assert(io.open(kernel_dir .. "/" .. file, "rb"))
    local doc = json.decode(f:read("a"))
    f:close()
    assert(type(doc) == "table" and type(doc[key]) == "table", file .. " needs a \"" .. key .. "\" array")
    return doc[key]
end

modules.declare(read_json("modules.json", "modules"))

project.open(game_path, read_json("trees.json", "trees"))

local FAIL = { ok = false }

router.add("META", "META", function(p)
    local data = type(p[1]) == "string" and types.meta(p[1])
    return data and { ok = true, data = data } or FAIL
end)
router.add("META", "HAS_META", function(p)
    return { ok = true, has = type(p[1]) == "string" and types.get(p[1]) ~= nil }
end)
router.add("META", "META_ENUM_LIST", function(p)
    local list = type(p[1]) == "string" and type(p[2]) == "string" and types.enum_list(p[1], p[2])
    return list and { ok = true, data = list } or FAIL
end)

router.add("VALUE", "TREE_CREATE", trees.tree_create)
router.add("VALUE", "TREE_SYNC", trees.tree_sync)
router.add("VALUE", "TREE_DELETE", trees.tree_delete)
router.add("VALUE", "NODE_COPY", trees.node_copy)
router.add("VALUE", "OP_ASSIGN", trees.op_assign)
router.add("VALUE", "OP_CTOR", trees.op_ctor)
router.add("VALUE", "OP_INSERT", trees.op_insert)
router.add("VALUE", "OP_REMOVE", trees.op_remove)
router.add("VALUE", "OP_MOVE", trees.op_move)
router.add("VALUE", "NODE_ATTR", trees.node_attr)
router.add("VALUE", "NODE_ATTRS", trees.node_attrs)
router.add("VALUE", "NODE_SET_ATTR", trees.node_set_attr)
router.add("VALUE", "START_RECORD", records.start)
router.add("VALUE", "STOP_RECORD", records.stop)

router.add_game_op("SAVE", game_ops.save)
router.add_game_op("CLOSE", game_ops.close)
router.add_game_op("QUALITYLEVEL", game_ops.set_quality_level)

-- Each table below routes requests of one envelope form to their handlers.
local function add_all(proto, list)
    for kind, handler in pairs(list) do
        router.add(proto, kind, handler)
    end
end

local function add_short_all(list)
    for kind, handler in pairs(list) do
        router.add_short(kind, handler)
    end
end

add_all("MODULE", {
    MODULE_LIST = modules.module_list,
    ITEM_LIST = modules.item_list,
    ITEM_PROP = modules.item_prop,
    ITEM_DATA = modules.item_data,
    ITEM_NEW = modules.item_new,
    ITEM_COPY = modules.item_copy,
    ITEM_DEL = modules.item_del,
    STORAGE_CREATE_FOLDER = storage.create_folder,
    STORAGE_TIER_CHANGED = storage.tier_changed,
    STORAGE_DELETE_ITEM = storage.delete_item,
    STORAGE_REPETITION_ITEM = storage.repetition_item,
})
add_all("LANG", { TEXT = lang.text, SET_TEXT = lang.set_text, LOCALE_CODES = lang.locale_codes })
add_all("TAG", { TAG_LIST = lang.tag_list, TAG_NEW = lang.tag_new, TAG_DEL = lang.tag_del })
add_all("VARS", { VAR_KEY = lang.var_key })
add_all("TRIGGER", {
    SET_RUN_TYPE = triggers.set_run_type,
    GET_RUN_TYPE = triggers.get_run_type,
    SEARCH_BLUE_PRINT_NODE = triggers.search_blue_print_node,
    SYNC_BLUE_PRINT_NODE = triggers.sync_blue_print_node,
    FIND_CUSTOM_TRIGGER_DEFINE = triggers.find_custom_trigger_define,
    Custom_Trigger = triggers.custom_trigger,
    ACTION_COPY = triggers.action_copy,
    GET_COPY_TYPE = triggers.get_copy_type,
    ACTION_COUNT = triggers.action_count,
    ACTION_PASTE = triggers.action_paste,
    ACTION_MERGE = triggers.action_merge,
    ACTION_EXPAND = triggers.action_expand,
})
add_all("COMMODITY", {
    COMMODITY_ADD_PAGE = triggers.commodity_add_page,
    COMMODITY_COPY_PAGE = triggers.commodity_copy_page,
    COMMODITY_COPY_ITEM = triggers.commodity_copy_item,
})
add_all("SCENE", {
    OPERATOR = scene.game_only,
    DRAG_INSTANCE_TO_SCENE = scene.game_only,
    SET_REGION_PART = scene.game_only,
    CREATE_FOLDER = scene.game_only,
    CREATE_SCENEUI = scene.game_only,
    CREATE_EFFECT_PART = scene.game_only,
    CREATE_AUDIO_NODE = scene.game_only,
    CREATE_LIGHT = scene.game_only,
    ADD_FOLDER = scene.game_only,
    TIER_CHANGED = scene.game_only,
    ADD_ITEM_CHILD = scene.game_only,
    ADD_LIGHT_CHILD = scene.game_only,
    DROP_ITEM_EFFECT = scene.game_only,
    CHECK_SCENEUI_IN_RECEPTOR = scene.check_sceneui_in_receptor,
    DRAG_ITEM_EFFECT = scene.drag_item_effect,
    CHANGE_EDIT_FOLDER = scene.change_edit_folder,
    CLEAR_EDIT_FOLDER = scene.clear_edit_folder,
    KEY_EVENT = scene.key_event,
    MOUSE_EVENT = scene.mouse_event,
    MOUSE_WHEEL = scene.mouse_wheel,
    LOST_FOCUS = scene.lost_focus,
    CHECK_ITEM_IN_USE = modules.check_item,
    UNBIND_RECEPTOR = scene.unbind_receptor,
    btskey2name = scene.part_name,
    HOVER_REMAIN = actors.hover_remain,
    HOVER_UNLOCK = scene.game_only,
})
add_short_all({
    Send_PropertyBtnFun = scene.game_only,
    cut = scene.cut,
    copy = scene.copy,
    delete = scene.delete,
    paste = scene.paste,
    frame_to_chunk = scene.game_only,
    hotfix_lua = scene.game_only,
    set_fillchunk = scene.game_only,
    editormode = scene.game_only,
    req_replace = scene.game_only,
    esc = scene.esc,
    focusmode = scene.focusmode,
    select_region = scene.select_region,
    request_send_block_list = scene.send_block_list,
    request_send_region = scene.send_region,
    eraser = scene.game_only,
    coordinateaxis = scene.coordinateaxis,
    req_count = scene.game_only,
    mirror = scene.game_only,
    rotate = scene.game_only,
    find_focusobj = scene.game_only,
    focus_pos = scene.game_only,
    focus_aabb = scene.game_only,
    entity_item_click = scene.entity_item_click,
    region_item_click = scene.region_item_click,
    showcomponentitem = scene.game_only,
    request_scene_width = scene.scene_width,
    request_scene_height = scene.scene_height,
    request_move_speed = scene.move_speed,
    on_actor_modify = actors.modify_actor,
    request_get_curr_map_name = maps.curr_map_name,
    request_map_pos_changes = maps.set_map_pos,
    set_palette = maps.set_palette,
    finish_region = maps.finish_region,
    set_scene_position = scene.game_only,
    delete_entity_data = scene.game_only,
    request_get_item_cfg = maps.get_item_cfg,
    change_map = maps.change_map,
    request_set_map_camera = maps.set_map_camera,
    request_get_map_camera = maps.get_map_camera,
    request_set_map_pos = maps.set_map_pos,
    request_get_map_pos = maps.get_map_pos,
    request_save_map_pos = maps.save_map_pos,
    request_clear_map_mca = scene.game_only,
    request_add_block_list = scene.game_only,
    request_add_region = maps.add_region,
    request_replace_focus = maps.replace_focus,
})
add_all("UI", {
    SHOW_ROOT = layouts.show_root,
    HIDE_ROOT = layouts.hide_root,
    LOAD_LAYOUT = layouts.load_layout,
    GET_LAYOUT_MAP = layouts.get_layout_map,
    CONVERSION_UDIM = scene.game_only,
    SHOW_EDITOR_LAYOUT = layouts.open_layout,
    UPDATE_LAYOUT_WINDOW = layouts.update_layout_window,
    UPDATE_LAYOUT_PATH = layouts.update_layout_path,
    DELETE_FONT = layouts.delete_font,
    ADD_FONT = layouts.add_font,
    GET_PRESET_FONT_COUNT = layouts.preset_font_count,
    SHOW_ENGINE_DEFLAYOUT = scene.game_only,
    ADD_WINDOW = layouts.add_window,
    DEL_WINDOW = layouts.del_window,
    COPY_WINDOW = layouts.copy_window,
    COPY_COUNT = layouts.copy_count,
    PASTE_WINDOW = layouts.paste_window,
    MOVE_WINDOW_TIER = layouts.move_window_tier,
    PEER_MOVE_WINDOW_TIER = layouts.move_window_tier,
    ADAPTPOS = layouts.adaptpos,
    GET_WINDOW_RECT = layouts.window_rect,
    GET_XML_CONTENT = scene.game_only,
    CREATE_COMMON_TREE = scene.game_only,
})
add_all("audio", {
    PLAY_2D_SOUND = actors.play_2d_sound,
    PAUSE_SOUND = scene.game_only,
    RESUME_SOUND = scene.game_only,
    STOP_SOUND = scene.game_only,
})
add_all("actor_editor", {
    activate = actors.activate,
    deactivate = actors.deactivate,
    set_master_actor = actors.set_master_actor,
})
add_all("ACTOR_EDITOR", {
    UNDO = scene.undo_redo,
    REDO = scene.undo_redo,
    CREATE_ACTOR = actors.create_actor,
    LOAD_ACTOR = actors.load_actor,
    SAVE_ACTOR = actors.save_actor,
    GET_ACTIONS_BY_ACTOR = actors.actions_by_actor,
    SAVE_ACTOR_AS = actors.save_actor_as,
    LOCK_ACTOR_FILE = actors.lock_file,
    UNLOCK_ACTOR_FILE = actors.unlock_file,
    MODIFY_ACTOR = actors.modify_actor,
    DEL_ACTOR = actors.del_actor,
})
add_all("GAME", {
    ACTIVE_NODE = scene.active_node,
    INACTIVE_NODE = scene.inactive_node,
    MODIFIED = scene.modified,
    LOG_OPERATION = scene.log_operation,
})
add_all("CAMERA", { FOCUS = scene.game_only })
add_all("PLUGIN", { ON_EVENT = scene.game_only })
router.add_game_op("UNDO", scene.undo_redo)
router.add_game_op("REDO", scene.undo_redo)
router.add_game_op("SWITCH_EDITOR", scene.switch_editor)

for kind, answer in pairs(game_ops.signed_out_answers) do
    router.add_short(kind, function()
        return answer
    end)
end

function handle_editor_command(text)
    return router.handle(text)
end
