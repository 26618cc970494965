#pragma once

// Where the game's scripts may change files: only inside the game's own folders. Reading stays
// free (the kernel and the game read their own scripts and data); writing, creating, renaming and
// deleting through io, os and lfs, and the client's folder operations, are refused elsewhere.

#include <string>
#include <vector>

struct lua_State;

namespace GameClient {

// Whether the path, with ".." and links resolved, lies in one of the folders (or is one of them).
bool isInsideFolders(const std::string& path, const std::vector<std::string>& folders);

// Wraps io.open (modes that write), io.output, os.remove, os.rename and lfs's mkdir, rmdir, touch
// and link in the state so that they fail, as the originals fail, outside the folders.
void confineScriptFileChanges(lua_State* L, std::vector<std::string> folders);

} // namespace GameClient
