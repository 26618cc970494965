-- The kernel's types (metas): read from the JSON files of a folder, checked once at start, then
-- answered to the editor's META, HAS_META and META_ENUM_LIST requests.
--
-- A file holds {"types": [definition, ...]}. A definition has "name" and "specifier" ("number",
-- "bool", "string", "enum" or "struct"), optional "attrs" (texts only), and
--   enum:   "constant": [{"v": text, "attrs": {...}}, ...]
--   struct: optional "base" (a struct type), "member": [{"identifier", "type", optional "array"
--           (true or a non-zero number), "attrs", "default"}, ...]
-- A struct's default value is built here: every member, base members first, takes its own
-- "default" or the default of its type (0, false, "", the first level of structs, [] for arrays).
local lfs = require "lfs"
local json = require "kernel.json"

local M = {}

local defs = {}

local SPECIFIERS = { number = true, bool = true, string = true, enum = true, struct = true }

local function fail(file, what)
    error(string.format("type file %s: %s", file, what), 0)
end

local function check_attrs(file, attrs, where)
    if attrs == nil or attrs == json.null then
        return {}
    end
    if not json.is_object(attrs) then
        fail(file, where .. ": attrs must be an object")
    end
    for k, v in pairs(attrs) do
        if type(v) ~= "string" then
            fail(file, where .. ": attribute " .. k .. " must be a text")
        end
    end
    return attrs
end

local function read_definition(file, d)
    if type(d) ~= "table" or type(d.name) ~= "string" or d.name == "" then
        fail(file, "a definition needs a name")
    end
    if not SPECIFIERS[d.specifier] then
        fail(file, d.name .. ": unknown specifier")
    end
    if defs[d.name] then
        fail(file, d.name .. ": defined twice")
    end
    local def = { name = d.name, specifier = d.specifier, attrs = check_attrs(file, d.attrs, d.name), file = file }
    if d.specifier == "enum" then
        def.constants = {}
        def.constant_set = {}
        for i, c in ipairs(d.constant or {}) do
            if type(c) ~= "table" or type(c.v) ~= "string" then
                fail(file, d.name .. ": constant " .. i .. " needs a text v")
            end
            def.constants[i] = { v = c.v, attrs = check_attrs(file, c.attrs, d.name .. "." .. c.v) }
            def.constant_set[c.v] = true
        end
    elseif d.specifier == "struct" then
        if d.base ~= nil and type(d.base) ~= "string" then
            fail(file, d.name .. ": base must be a type name")
        end
        def.base = d.base
        def.own_members = {}
        for i, m in ipairs(d.member or {}) do
            if type(m) ~= "table" or type(m.identifier) ~= "string" or m.identifier == ""
                or m.identifier:find("/", 1, true) or type(m.type) ~= "string" then
                fail(file, d.name .. ": member " .. i .. " needs an identifier without '/' and a type")
            end
            local array = m.array == true or (type(m.array) == "number" and m.array ~= 0)
            def.own_members[i] = {
                identifier = m.identifier,
                type = m.type,
                array = array,
                attrs = check_attrs(file, m.attrs, d.name .. "." .. m.identifier),
                default = m.default,
            }
        end
    end
    defs[d.name] = def
end

local function read_file(path, file)
    local f = io.open(path, "rb")
    if not f then
        fail(file, "cannot be read")
    end
    local text = f:read("a")
    f:close()
    local doc, err = json.decode(text)
    if type(doc) ~= "table" or type(doc.types) ~= "table" then
        fail(file, err or "needs a \"types\" array")
    end
    for _, d in ipairs(doc.types) do
        read_definition(file, d)
    end
end

-- Resolves bases and member lists, base members first; a base chain must end.
local function resolve_members(def, visiting)
    if def.members then
        return def.members
    end
    if visiting[def] then
        fail(def.file, def.name .. ": its base chain leads back to itself")
    end
    visiting[def] = true
    local members, index = {}, {}
    if def.base then
        local base = defs[def.base]
        if not base or base.specifier ~= "struct" then
            fail(def.file, def.name .. ": base " .. def.base .. " is not a struct type")
        end
        for _, m in ipairs(resolve_members(base, visiting)) do
            members[#members + 1] = m
            index[m.identifier] = m
        end
    end
    for _, m in ipairs(def.own_members) do
        if not defs[m.type] then
            fail(def.file, def.name .. "." .. m.identifier .. ": unknown type " .. m.type)
        end
        if index[m.identifier] then
            fail(def.file, def.name .. "." .. m.identifier .. ": declared twice in the chain")
        end
        members[#members + 1] = m
        index[m.identifier] = m
    end
    def.members, def.member_index = members, index
    return members
end

local PRIMITIVE_DEFAULT = { number = 0, bool = false, string = "", enum = "" }

local check_value
local default_value

-- v (which fits) completed to the form the editor builds nodes from: every struct value names
-- its type in "__OBJ_TYPE" and holds all its members, missing ones taking their defaults.
local function complete(def, array, v, building)
    if array then
        local list = json.array()
        for i, e in ipairs(v) do
            list[i] = complete(def, false, e, building)
        end
        return list
    end
    if def.specifier ~= "struct" then
        return v
    end
    local concrete = M.concrete(def, v)
    local defaults = default_value(concrete, building)
    local full = { __OBJ_TYPE = concrete.name }
    for _, m in ipairs(concrete.members) do
        local mv = v[m.identifier]
        if mv == nil then
            full[m.identifier] = defaults[m.identifier]
        else
            full[m.identifier] = complete(defs[m.type], m.array, mv, building)
        end
    end
    return full
end

-- The default value of one value of def (a struct's default holds its own members).
default_value = function(def, building)
    local d = PRIMITIVE_DEFAULT[def.specifier]
    if d ~= nil then
        return d
    end
    if def.default then
        return def.default
    end
    if building[def] then
        fail(def.file, def.name .. ": holds itself by value")
    end
    building[def] = true
    local value = { __OBJ_TYPE = def.name }
    for _, m in ipairs(def.members) do
        local mdef = defs[m.type]
        if m.default ~= nil then
            if not check_value(mdef, m.array, m.default) then
                fail(def.file, def.name .. "." .. m.identifier .. ": default does not fit its type")
            end
            value[m.identifier] = complete(mdef, m.array, m.default, building)
        elseif m.array then
            value[m.identifier] = json.array()
        else
            value[m.identifier] = default_value(mdef, building)
        end
    end
    building[def] = nil
    def.default = value
    return value
end

-- Loads every "*.json" file of dir (in name order) and checks the whole set.
function M.load_dir(dir)
    local files = {}
    for file in lfs.dir(dir) do
        if file:match("%.json$") then
            files[#files + 1] = file
        end
    end
    table.sort(files)
    for _, file in ipairs(files) do
        read_file(dir .. "/" .. file, file)
    end
    for _, def in pairs(defs) do
        if def.specifier == "struct" then
            resolve_members(def, {})
        end
    end
    for _, def in pairs(defs) do
        if def.specifier == "struct" then
            default_value(def, {})
        end
    end
end

function M.get(name)
    return defs[name]
end

-- The default of one value of def.
function M.default_of(def)
    local d = PRIMITIVE_DEFAULT[def.specifier]
    if d == nil then
        return def.default
    end
    return d
end

-- True when def is the type named base_name or derives from it.
function M.is_a(def, base_name)
    while def do
        if def.name == base_name then
            return true
        end
        def = def.base and defs[def.base]
    end
    return false
end

-- Whether a value fits one value of def (or an array of them): used for member defaults.
check_value = function(def, array, v)
    if array then
        if not json.is_array(v) then
            return false
        end
        for _, e in ipairs(v) do
            if not check_value(def, false, e) then
                return false
            end
        end
        return true
    end
    local s = def.specifier
    if s == "number" then
        return type(v) == "number" and v == v and v ~= math.huge and v ~= -math.huge
    elseif s == "bool" then
        return type(v) == "boolean"
    elseif s == "string" then
        return type(v) == "string"
    elseif s == "enum" then
        return M.enum_accepts(def, v)
    end
    local concrete = M.concrete(def, v)
    if not concrete then
        return false
    end
    for _, m in ipairs(concrete.members) do
        local mv = v[m.identifier]
        if mv ~= nil and not check_value(defs[m.type], m.array, mv) then
            return false
        end
    end
    return true
end
M.check_value = check_value

-- The struct type a struct value v stands for: its "__OBJ_TYPE" when it names def or a type
-- derived from def, def itself without one; nil when v is no struct value of def.
function M.concrete(def, v)
    if not json.is_object(v) then
        return nil
    end
    local name = v.__OBJ_TYPE
    if name == nil then
        return def
    end
    local concrete = type(name) == "string" and defs[name]
    if not concrete or concrete.specifier ~= "struct" or not M.is_a(concrete, def.name) then
        return nil
    end
    return concrete
end

-- An enum takes its constants and the empty text; one filled from a list ("LIST") takes any text.
function M.enum_accepts(def, v)
    if type(v) ~= "string" then
        return false
    end
    return v == "" or def.constant_set[v] or def.attrs.LIST ~= nil
end

local function constants_json(def)
    local list = json.array()
    for i, c in ipairs(def.constants) do
        list[i] = { v = c.v, attrs = c.attrs }
    end
    return list
end

-- The "data" of a META answer, or nil for an unknown type.
function M.meta(name)
    local def = defs[name]
    if not def then
        return nil
    end
    local data = { name = def.name, specifier = def.specifier }
    if def.specifier == "enum" then
        data.info = { attrs = def.attrs, constant = constants_json(def) }
    elseif def.specifier == "struct" then
        local members = json.array()
        for i, m in ipairs(def.own_members) do
            members[i] = { identifier = m.identifier, type = m.type, array = m.array and 1 or 0, attrs = m.attrs }
        end
        data.info = { base = def.base, attrs = def.attrs, member = members, value = def.default }
    end
    return data
end

-- The constants of an enum for a list key, or nil when the enum is unknown.
function M.enum_list(name, list_key)
    local def = defs[name]
    if not def or def.specifier ~= "enum" then
        return nil
    end
    return constants_json(def)
end

return M
