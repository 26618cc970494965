#pragma once

// The game host's entry into the game-side editor kernel.
//
// Until the game client exists, the kernel runs in a Lua state of the host's own, made here: the
// standard libraries, the host's modules ("editor.core" with its notify) and the kernel's scripts.
// Opening it installs game_handle_editor_command as the transport's kernel entry. The frames are
// drawn by the engine the host starts itself (HostedEngine).
//
// Every function that touches the game runs inside a game scope of its own, so callers need none.

#include <memory>
#include <string>

class GameInterface;
struct lua_State;

// The open game's name (the root object's, mapwright.h), set when a game is opened; scene 0
// starts the game under it.
extern std::string g_game_name;

// Starts the game: the kernel on the game folder "<projects folder>/<gameName>" and the engine drawing
// width x height frames into the framebuffer bound now. Always true: a game that cannot start
// leaves frames undrawn and requests unanswered, and says why on the log.
bool game_init(void* window, int width, int height, const char* gameName);
// One frame: the file watcher's queued changes outside the game scope, then the frame inside it.
// False when the frame failed (an exception of the game, logged); the view then rests.
bool game_loop();
// The engine draws width x height frames into the framebuffer bound now. Always true.
bool game_resize(int width, int height);
// Stops what game_init started. Always true.
bool game_exit();

// Input of the game view, as native virtual key codes and view pixels; index 0 is the left
// button, 1 the right.
void game_key_down(int key);
void game_key_up(int key);
void game_mouse_down(float x, float y, int index);
void game_mouse_up(float x, float y, int index);
void game_mouse_move(float x, float y, int index);
void game_set_mouse_pos(float x, float y);
// Every key binding of the game becomes not pressed.
void game_reset_input();

// The open game's root folder, and its plug-in folder (the root with "plugin/myplugin" appended).
std::string GetGamePath();
std::string GetPluginPath();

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
