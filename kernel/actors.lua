-- The actor editor's side of the kernel: actors are items of the module "actor_editor" that name
-- their actor file and skeleton; the master actor, locked actor files and the editor's activation.
-- Actor files themselves, their actions, sounds and picking objects in the world belong to the
-- game; without one those requests are refused or answered empty.
local json = require "kernel.json"
local modules = require "kernel.modules"
local nodes = require "kernel.nodes"

local M = {}

local OK, FAIL = { ok = true }, { ok = false }
local MODULE = "actor_editor"

M.state = { active = false, master = nil, locked = {} }
local state = M.state

local function text(v)
    return type(v) == "string" and v or nil
end

local function file_of(item)
    local tree = modules.tree(MODULE, item)
    return tree and tree.root.members.file.value
end

-- The item of an actor file, or nil.
local function item_of(file)
    local list = modules.item_list({ MODULE }).data
    for _, item in ipairs(list) do
        if file_of(item) == file then
            return item
        end
    end
    return nil
end

local function base_name(file)
    return file:match("([^/\\]+)%.actor$") or file:match("([^/\\]+)$") or file
end

function M.hover_remain()
    return { ok = true, result = { isLocked = "false", id = "" } }
end

function M.play_2d_sound()
    return { ok = false, id = 0 }
end

function M.activate()
    state.active = true
    return OK
end

function M.deactivate()
    state.active = false
    return OK
end

function M.create_actor(p)
    local file, skeleton = text(p[1]), text(p[2])
    if not file or file == "" or not skeleton or type(p[3]) ~= "boolean" or item_of(file) then
        return FAIL
    end
    local item = modules.create(MODULE, base_name(file),
                                { name = { value = base_name(file) }, file = file, skeleton = skeleton })
    return item and { ok = true, item = item } or FAIL
end

-- The actor's item, made when the file was not loaded before.
function M.load_actor(p)
    local file = text(p[1])
    if not file or file == "" or type(p[2]) ~= "boolean" then
        return FAIL
    end
    local item = item_of(file) or modules.create(MODULE, base_name(file), { name = { value = base_name(file) }, file = file })
    return item and { ok = true, item = item } or FAIL
end

function M.save_actor(p)
    return { ok = text(p[1]) ~= nil and modules.has(MODULE, p[1]) }
end

-- A copy of the actor item first for the file second.
function M.save_actor_as(p)
    local item, file = text(p[1]), text(p[2])
    local tree = item and modules.tree(MODULE, item)
    if not tree or not file or file == "" or item_of(file) then
        return FAIL
    end
    local value = nodes.to_json(tree.root)
    value.file = file
    value.name = { value = base_name(file) }
    return { ok = modules.create(MODULE, base_name(file), value) ~= nil }
end

function M.actions_by_actor(p)
    return { ok = text(p[1]) ~= nil, actions = json.array() }
end

function M.lock_file(p)
    state.locked[text(p[1]) or ""] = true
    return OK
end

function M.unlock_file(p)
    state.locked[text(p[1]) or ""] = nil
    return OK
end

function M.modify_actor()
    return OK
end

-- The actor file is gone: so is its item.
function M.del_actor(p)
    local item = text(p[1]) and item_of(p[1])
    if not item then
        return FAIL
    end
    if state.master == item then
        state.master = nil
    end
    return { ok = modules.delete(MODULE, item) }
end

function M.set_master_actor(p)
    local item = text(p[1])
    if not item or not modules.has(MODULE, item) then
        return FAIL
    end
    state.master = item
    return OK
end

return M
