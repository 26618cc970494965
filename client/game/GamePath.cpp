#include "game/GamePath.h"

#include "Util/PathUtil.h"
#include "game/StartParameter.h"

namespace GameClient {

namespace {

std::string absolute(const std::string& path)
{
    return ZELK::PathUtil::GetAbsolutePath(ZELK::String(path.c_str())).c_str();
}

} // namespace

GamePaths computeGamePaths(const StartParameter& p)
{
    GamePaths paths;
    paths.gameFolder = p.gameRootDir + "/" + p.gameName;
    const std::string gameRes = "./game_res/" + p.gameName;
    if (!ZELK::PathUtil::IsDirExist(ZELK::String(paths.gameFolder.c_str())) &&
        ZELK::PathUtil::IsDirExist(ZELK::String(gameRes.c_str()))) {
        paths.gameFolder = gameRes;
        paths.usesGameRes = true;
    }
    paths.fullGamePath = absolute(paths.gameFolder + "/");
    const ZELK::String cwd = ZELK::PathUtil::GetCurrentDir();
    paths.relativeGamePath =
        std::string("./") +
        ZELK::PathUtil::GetRelativePath(ZELK::String(paths.fullGamePath.c_str()), cwd).c_str();
    paths.editorGamePath = "./editor/" + p.gameName + "/";
    paths.gameArchive = absolute(p.gameTempDir + "/" + p.gameName + "/" + p.gameName + ".zip");
    paths.gameTempPath = p.gameTempDir + "/" + p.gameName + "/";
    return paths;
}

void splitGameName(StartParameter& p)
{
    const size_t star = p.gameName.find('*');
    if (star == std::string::npos)
        return;
    p.gameNamePrefix = p.gameName.substr(0, star);
    p.gameName = p.gameName.substr(star + 1);
}

} // namespace GameClient
