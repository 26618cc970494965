#pragma once

// The game's folders as the client prepares them before the engine starts: where the game lives
// on disk, its archive and temporary folder, and the start-up split of a "prefix*name" game name.

#include <string>

namespace GameClient {

struct StartParameter;

struct GamePaths
{
    std::string gameFolder;       // gameRootDir/gameName, or ./game_res/gameName
    bool usesGameRes = false;     // the folder was found under "./game_res" instead
    std::string fullGamePath;     // the game folder made absolute, ending in "/"
    std::string relativeGamePath; // "./" + the full game path relative to the working folder
    std::string editorGamePath;   // "./editor/<gameName>/"
    std::string gameArchive;      // <gameTempDir>/<gameName>/<gameName>.zip, made absolute
    std::string gameTempPath;     // <gameTempDir>/<gameName>/
};

// The paths of the game the record names, seen from the current working folder.
GamePaths computeGamePaths(const StartParameter& p);

// A game name "prefix*name" becomes gameNamePrefix "prefix" and gameName "name" (split at the first
// "*"); a name without "*" is left alone.
void splitGameName(StartParameter& p);

} // namespace GameClient
