#pragma once

// The game's map on disk before the client builds its world: a game archive is extracted into the
// game's folder and every file is checked against the game's "checksums.md5" list.

#include <string>

namespace GameClient {

class MapManager
{
public:
    // Extracts every entry of the archive into the folder, creating the folders of nested files
    // even when the archive has no entry of their own; names that would lead outside the folder
    // are skipped. False (and the folder removed) when the archive cannot be opened.
    static bool unzipGameFile(const std::string& zipPath, const std::string& targetFolder);

    // Checks every file the folder's "checksums.md5" names against its MD5 digest; with
    // removeUnlisted, files the list does not name are deleted.
    static bool checkMd5(const std::string& mapPath, bool removeUnlisted);
};

} // namespace GameClient
