-- The trigger editor's side of the kernel: the run type of the triggers being edited, the action
-- clipboard (copied action entries {type, node} and the trigger type they came from), grouping
-- actions into collapsed graphs and back, and the commodity pages. This kernel holds no blue
-- print graphs, so reference searches find nothing.
local json = require "kernel.json"
local project = require "kernel.project"
local modify_flag = require "kernel.modify_flag"

local M = {}

local OK, FAIL = { ok = true }, { ok = false }

local run_type = "server"
local clipboard = { type = "", actions = {} }
local commodity_pages = {} -- item count per page
local new_id = require("kernel.ids").new

local function deep_copy(v)
    if type(v) ~= "table" then
        return v
    end
    local copy = setmetatable({}, getmetatable(v))
    for k, e in pairs(v) do
        copy[k] = deep_copy(e)
    end
    return copy
end

local function is_entry(e)
    return json.is_object(e) and type(e.type) == "string" and json.is_object(e.node)
end

-- A copy of an action entry whose node carries a fresh id.
local function fresh(entry)
    local copy = deep_copy(entry)
    copy.node.id = { value = new_id() }
    return copy
end

function M.set_run_type(p)
    if p[1] ~= "server" and p[1] ~= "client" then
        return FAIL
    end
    run_type = p[1]
    return OK
end

-- The answer is the run type itself, not JSON.
function M.get_run_type()
    return run_type
end

function M.search_blue_print_node()
    return json.array()
end

function M.sync_blue_print_node()
    return OK
end

function M.find_custom_trigger_define()
    return {}
end

-- The name of the custom trigger of a trigger-name property: the one it has, or a new one.
function M.custom_trigger(p)
    if type(p[1]) ~= "string" or type(p[2]) ~= "string" or type(p[3]) ~= "string" then
        return FAIL
    end
    return { ok = true, data = p[3] ~= "" and p[3] or ("Trigger_Custom_" .. new_id()) }
end

function M.action_copy(p)
    local trigger_type, actions = p[1], p[2]
    if type(trigger_type) ~= "string" or not json.is_array(actions) then
        return FAIL
    end
    for _, e in ipairs(actions) do
        if not is_entry(e) then
            return FAIL
        end
    end
    clipboard = { type = trigger_type, actions = deep_copy(actions) }
    return OK
end

function M.get_copy_type()
    local list = json.array()
    for i, e in ipairs(clipboard.actions) do
        list[i] = e.type
    end
    return { ok = true, data = list }
end

function M.action_count()
    return { ok = true, data = #clipboard.actions }
end

-- The clipboard's actions for a trigger of the given type, each with a fresh id.
function M.action_paste(p)
    if type(p[1]) ~= "string" or type(p[2]) ~= "number" or type(p[3]) ~= "number" then
        return FAIL
    end
    local list = json.array()
    for i, e in ipairs(clipboard.actions) do
        list[i] = fresh(e)
    end
    return { ok = true, data = list }
end

-- One collapsed graph holding the actions, with an export port per action (its id).
function M.action_merge(p)
    local actions = p[1]
    if not json.is_array(actions) or #actions == 0 then
        return FAIL
    end
    local ports = json.array()
    for i, e in ipairs(actions) do
        if not is_entry(e) or not json.is_object(e.node.id) or type(e.node.id.value) ~= "string" then
            return FAIL
        end
        ports[i] = { id = e.node.id.value }
    end
    return {
        ok = true,
        data = { __OBJ_TYPE = "Node_CollapseGraph", id = { value = new_id() }, actions = deep_copy(actions),
                 export_node = { ports = ports } },
    }
end

function M.action_expand(p)
    local groups = p[1]
    if not json.is_array(groups) then
        return FAIL
    end
    local list = json.array()
    for _, g in ipairs(groups) do
        if not json.is_object(g) or not json.is_array(g.actions) then
            return FAIL
        end
        for _, e in ipairs(g.actions) do
            list[#list + 1] = deep_copy(e)
        end
    end
    return { ok = true, data = list }
end

local function index(v, max)
    local i = type(v) == "number" and math.tointeger(v)
    return i and i >= 1 and i <= max and i or nil
end

-- A new page of one item at position page (1-based; one past the last appends).
function M.commodity_add_page(p)
    local page = index(p[1], #commodity_pages + 1)
    if not page then
        return FAIL
    end
    table.insert(commodity_pages, page, 1)
    modify_flag.set(true)
    return OK
end

function M.commodity_copy_page(p)
    local page = index(p[1], #commodity_pages)
    if not page then
        return FAIL
    end
    table.insert(commodity_pages, page + 1, commodity_pages[page])
    modify_flag.set(true)
    return OK
end

-- A copy of item of page, after it; an item counts from 1.
function M.commodity_copy_item(p)
    local page = index(p[1], #commodity_pages)
    if not page or not index(p[2], commodity_pages[page]) then
        return FAIL
    end
    commodity_pages[page] = commodity_pages[page] + 1
    modify_flag.set(true)
    return OK
end

project.add_store("commodities.json", {
    load = function(saved)
        commodity_pages = {}
        if saved == nil then
            return true
        end
        if not json.is_array(saved) then
            return false, "needs a list of item counts"
        end
        for i, n in ipairs(saved) do
            if math.type(n) ~= "integer" and not (type(n) == "number" and math.tointeger(n)) or n < 0 then
                return false, "page " .. i .. " needs a count"
            end
            commodity_pages[i] = math.tointeger(n)
        end
        return true
    end,
    save = function()
        if #commodity_pages == 0 then
            return nil
        end
        return json.array(table.move(commodity_pages, 1, #commodity_pages, 1, {}))
    end,
})

return M
