-- The desktop editor's client script: the world of the open game runs the game-side editor kernel.
-- The kernel's entry "kernel/main.lua" is found on the game's script paths; it is given its own
-- folder and the game's folder, and defines "handle_editor_command".

-- The world's hooks; the editor's world has no game logic of its own.
function on_init_game()
end
function start_single()
end
function handle_input()
end
function handle_tick()
end

local main = searchpathEx("kernel.main", package.path)
assert(main, "the editor kernel is not on the script paths")
local kernel_dir = main:match("^(.*)[/\\]main%.lua$")
local game = CGame.Instance()
local start = assert(loadfile(main))
start(kernel_dir, game:getGameRootDir() .. "/" .. game:getMapName())
