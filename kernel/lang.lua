-- The language table, the tag lists and the variable pages. Texts of the project and the tag
-- lists are saved with the project ("lang.json", "tags.json"); an unknown key reads as the key
-- itself, so a label always has something to show.
local json = require "kernel.json"
local project = require "kernel.project"
local modify_flag = require "kernel.modify_flag"

local M = {}

local OK, FAIL = { ok = true }, { ok = false }

-- The editor's own vocabulary is not the project's: it is never written by a request.
local sys_texts = {}
local texts = {}
local tags = {} -- module -> {keys in order}
local var_pages = {} -- page -> {keys in order}

local LOCALE_CODES = '{"en":"English"}'

local function text(v)
    return type(v) == "string" and v or nil
end

function M.text(p)
    local key = text(p[1])
    if not key or type(p[2]) ~= "boolean" then
        return FAIL
    end
    local table_ = p[2] and sys_texts or texts
    return { ok = true, data = table_[key] or key }
end

function M.set_text(p)
    local key, value = text(p[1]), text(p[2])
    if not key or not value then
        return FAIL
    end
    if texts[key] ~= value then
        texts[key] = value
        modify_flag.set(true)
    end
    return OK
end

function M.locale_codes()
    return { ok = true, data = LOCALE_CODES }
end

function M.tag_list(p)
    local module = text(p[1])
    if not module then
        return FAIL
    end
    return { ok = true, data = json.array(table.move(tags[module] or {}, 1, #(tags[module] or {}), 1, {})) }
end

-- A new tag: its key (a UUID chosen by the editor) joins the list and its text the language table.
function M.tag_new(p)
    local module, key, shown = text(p[1]), text(p[2]), text(p[3])
    if not module or not key or key == "" or not shown then
        return FAIL
    end
    local list = tags[module] or {}
    for _, k in ipairs(list) do
        if k == key then
            return FAIL
        end
    end
    list[#list + 1] = key
    tags[module] = list
    texts[key] = shown
    modify_flag.set(true)
    return OK
end

function M.tag_del(p)
    local module, index = text(p[1]), type(p[2]) == "number" and math.tointeger(p[2])
    local list = module and tags[module]
    if not list or not index or index < 1 or index > #list then
        return FAIL
    end
    table.remove(list, index)
    modify_flag.set(true)
    return OK
end

function M.var_key(p)
    local page = text(p[1])
    if not page then
        return FAIL
    end
    local keys = var_pages[page] or {}
    return { ok = true, data = json.array(table.move(keys, 1, #keys, 1, {})) }
end

local function string_lists(value)
    if not json.is_object(value) then
        return nil
    end
    for _, list in pairs(value) do
        if not json.is_array(list) then
            return nil
        end
        for _, k in ipairs(list) do
            if type(k) ~= "string" then
                return nil
            end
        end
    end
    return value
end

project.add_store("lang.json", {
    load = function(saved)
        texts = {}
        if saved == nil then
            return true
        end
        if not json.is_object(saved) then
            return false, "needs an object of texts"
        end
        for k, v in pairs(saved) do
            if type(v) ~= "string" then
                return false, "the text of " .. k .. " is not a text"
            end
            texts[k] = v
        end
        return true
    end,
    save = function()
        return next(texts) and texts or nil
    end,
})

project.add_store("tags.json", {
    load = function(saved)
        tags, var_pages = {}, {}
        if saved == nil then
            return true
        end
        local ok = json.is_object(saved) and string_lists(saved.tags or {}) and string_lists(saved.variables or {})
        if not ok then
            return false, "needs lists of texts under \"tags\" and \"variables\""
        end
        tags, var_pages = saved.tags or {}, saved.variables or {}
        return true
    end,
    save = function()
        local function lists(t)
            local out = {}
            for k, list in pairs(t) do
                out[k] = json.array(table.move(list, 1, #list, 1, {}))
            end
            return out
        end
        if next(tags) == nil and next(var_pages) == nil then
            return nil
        end
        return { tags = lists(tags), variables = lists(var_pages) }
    end,
})

return M
