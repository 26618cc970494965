#pragma once

// The game host's entry into the game-side editor kernel, which runs in the game client: opening a
// kernel starts the game client (CGame) in the desktop editor's mode on the game, whose world runs
// the kernel found in the given folder; requests go through the client's command entry. Opening
// installs game_handle_editor_command as the transport's kernel entry.

#include <memory>
#include <string>

class GameInterface;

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
