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

types.load_dir(kernel_dir .. "/types")

local f = assert(io.open(kernel_dir .. "/trees.json", "rb"))
local tree_list = json.decode(f:read("a"))
f:close()
assert(type(tree_list) == "table" and type(tree_list.trees) == "table", "trees.json needs a \"trees\" array")
project.open(game_path, tree_list.trees)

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

-- The project's modules (their items come with the module kernel): the list starts empty.
router.add("MODULE", "MODULE_LIST", function()
    return { ok = true, data = json.array() }
end)

router.add_game_op("SAVE", game_ops.save)
router.add_game_op("CLOSE", game_ops.close)
router.add_game_op("QUALITYLEVEL", game_ops.set_quality_level)

for kind, answer in pairs(game_ops.signed_out_answers) do
    router.add_short(kind, function()
        return answer
    end)
end

function handle_editor_command(text)
    return router.handle(text)
end
