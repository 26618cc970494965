-- The game client's start script, run once per initialisation in the client's Lua environment
-- before any game is loaded. The game's own scripts arrive with its world; until then a frame has
-- nothing to do.
function handle_tick()
end
