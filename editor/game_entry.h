#pragma once

// The game host's entry into the game-side editor kernel.
//
// Until the game client exists, the kernel runs in a Lua state of the host's own, made here: the
// standard libraries, the host's modules ("editor.core" with its notify) and the kernel's scripts.
// Opening it installs game_handle_editor_command as the transport's kernel entry.

#include <memory>
#include <string>

class GameInterface;
struct lua_State;

// Starts the kernel from the scripts in kernelDir on the game in gamePath; the host object takes
// the kernel's notifications from then on. Closes a kernel that is running first. False (and
// nothing running) when the kernel cannot start; the reason is printed as a Lua error line.
bool game_kernel_open(const std::string& kernelDir, const std::string& gamePath,
                      std::unique_ptr<GameInterface> host);

// Stops the kernel and removes the transport's kernel entry.
void game_kernel_close();

// Runs the kernel's "handle_editor_command" on the request inside the game scope. Returns the
// answer text, which stays valid until the next call into the game, or null when no kernel runs,
// the call raised an error (printed with its Lua status) or the answer is not a string.
const char* game_handle_editor_command(const char* request);

// The opener of the host's Lua module "editor.core": notify(text) hands a notification to the host
// object and returns its answer text.
int luaopen_editor_core(lua_State* L);
