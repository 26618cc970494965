#pragma once

// The game host's entry into the game-side editor kernel, which runs in the game client: opening a
// kernel starts the game client (CGame) in the desktop editor's mode on the game, whose world runs
// the kernel found in the given folder; requests go through the client's command entry. Opening
// installs game_handle_editor_command as the transport's kernel entry.
//
// Every function that touches the game runs inside a game scope of its own, so callers need none.

#include <memory>
#include <string>

class GameInterface;

// The open game's name (the root object's, mapwright.h), set when a game is opened; scene 0
// starts the game under it.
extern std::string g_game_name;

// Starts the game client on the game folder "<projects folder>/<gameName>" with the editor's kernel, drawing
// width x height frames into the framebuffer bound now, and watches the game's asset folders.
// Always true: a game that cannot start leaves frames undrawn and requests unanswered, and says why
// on the log.
bool game_init(void* window, int width, int height, const char* gameName);
// One frame: the file watcher's queued changes outside the game scope, then the client's frame
// inside it. False when the frame was refused (one is running already: a modal dialog's repaint
// inside a frame) or failed (an exception of the game, logged); the view then rests.
bool game_loop();
// The client draws width x height frames into the framebuffer bound now. Always true.
bool game_resize(int width, int height);
// Ends what game_init started. Always true.
bool game_exit();

// Input of the game view, as Windows virtual key codes and view pixels; index 0 is the left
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

// Starts the game client on the game in gamePath with the kernel of kernelDir (a folder named
// "kernel" holding "main.lua"); the host object takes the kernel's notifications from then on.
// Closes a game that is running first. False (and nothing running) when the kernel cannot start;
// the reason goes to the client's script error report.
bool game_kernel_open(const std::string& kernelDir, const std::string& gamePath,
                      std::unique_ptr<GameInterface> host);

// Ends the game and removes the transport's kernel entry.
void game_kernel_close();

// Runs the kernel's "handle_editor_command" on the request inside the game scope. Returns the
// answer text, which stays valid until the next call into the game, or null when no kernel runs,
// the call raised an error (printed with its Lua status) or the answer is not a string.
const char* game_handle_editor_command(const char* request);
