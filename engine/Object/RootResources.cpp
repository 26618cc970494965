// The engine root's resource set-up: the logic packages, the game packages, the resource lists of
// the "config" folder and the locations of the resource configuration.

#include <regex>

#include <rapidjson/document.h>

#include "Debug/PerformanceStatistics.h"
#include "Log/Log.h"
#include "Object/ConfigFile.h"
#include "Object/Exception.h"
#include "Object/Root.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ZipResourceManager.h"
#include "Util/PathUtil.h"
#include "Util/StringUtil.h"
#include "Util/WorldConfig.h"

namespace ZELK {

namespace {

String withSlash(String path)
{
    if (!path.empty() && !PathUtil::IsEndWithSlash(path))
        path += '/';
    return path;
}

// The package a "logic_version" file names: one plain file name, never a path.
bool isPlainFileName(const String& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == String::npos &&
           name.find('\0') == String::npos;
}

// Only superseded logic packages are removed from a logic folder; anything else there belongs to
// someone and stays.
bool isLogicPackageName(const String& name)
{
    return StringUtil::EndWith(StringUtil::Replace(name, "ZIP", "zip"), ".zip");
}

// The game filter: a location naming another game ("g" and digits) is skipped, except the shared
// g2001 locations of the g20xx games.
bool skippedByGameFilter(const String& location, const String& gameName)
{
    static const std::regex gameId("g[0-9]+");
    static const std::regex shared2001("g2001_g20[0-1][0-9]");
    static const std::regex game20xx("g20[0-1][0-9]");
    const std::string text(location.c_str(), location.size());
    std::smatch match;
    if (!std::regex_search(text, match, gameId) || match.str(0) == gameName.c_str())
        return false;
    return !(std::regex_search(text, shared2001) &&
             std::regex_search(std::string(gameName.c_str()), game20xx));
}

} // namespace

void Root::setupResource(const String& gameName, ConfigFile& file)
{
    PerformanceStatistics::RecordCurrentTime("setupResource 1");
    ZipResourceManager* zips = ZipResourceManager::Instance();
    logicZipPath_.clear();
    gameLogicZipPath_.clear();
    gameZipPath_.clear();
    gameFolderPath_.clear();
    const String gameRes = withSlash(gamePath_.empty() ? String() : PathUtil::GetAbsolutePath(gamePath_));
    if (!gameRes.empty() && !gameName.empty()) {
        const String games = withSlash(PathUtil::GetParentPath(gameRes));
        gameZipPath_ = StringUtil::Format("%s%s/%s.zip", games.c_str(), gameName.c_str(), gameName.c_str());
        gameFolderPath_ = StringUtil::Format("%s%s/", games.c_str(), gameName.c_str());
    }

    if (!gameZipPath_.empty() && PathUtil::IsFileExist(gameZipPath_)) {
        if (zips)
            zips->addGameZip(PathUtil::SimplifyPath(gameZipPath_), GameZipArchiveName,
                             PathUtil::SimplifyPath(gameRes));
        WorldConfig::ReLoad();
    } else {
        setupLogicFolder(rootPath_ + "Media/Logic", MediaZipArchiveName, PathUtil::SimplifyPath(rootPath_),
                         logicZipPath_);
        if (!gameRes.empty())
            setupLogicFolder(gameRes + "Logic", GameLogicArchiveName, PathUtil::SimplifyPath(gameRes),
                             gameLogicZipPath_);
    }

    if (!WorldConfig::gameZip.empty() && zips) {
        ZELK_LOG_INFO("ZipResourceManager::tempPath %s", rootPath_.c_str());
        zips->addGameZip(PathUtil::SimplifyPath(rootPath_ + WorldConfig::gameZip.c_str()), "",
                         PathUtil::SimplifyPath(gameRes));
    }

    ResourceLists common, decoration, game;
    readResConfig("common", common);
    readResConfig("decoration", decoration);
    if (!gameName.empty())
        readResConfig(gameName, game);
    declareResources(gameName, file, common, decoration, game);

    if (FileResourceManager* files = FileResourceManager::Instance())
        files->loadAllResourcesMD5();
    PerformanceStatistics::RecordCurrentTime("setupResource 2");
}

void Root::setupLogicFolder(const String& folder, const String& archiveName, const String& base,
                            String& zipPath)
{
    const String versionFile = folder + "/logic_version";
    if (!PathUtil::IsDirExist(folder) || !PathUtil::IsFileExist(versionFile))
        return;
    String version;
    FileResourceManager::ReadFileAsText(versionFile, version);
    StringUtil::Trim(version);
    // Without a valid package name nothing can be told apart from what is current: keep it all.
    if (!isPlainFileName(version)) {
        if (!version.empty())
            ZELK_LOG_WARNING("Root::setupResource: ignoring logic_version [%s] in %s", version.c_str(),
                             folder.c_str());
        return;
    }
    const String package = folder + "/" + version;
    if (PathUtil::IsFileExist(package)) {
        zipPath = package;
        if (ZipResourceManager* zips = ZipResourceManager::Instance())
            zips->addGameZip(zipPath, archiveName, base);
    }
    StringVector entries;
    PathUtil::EnumFilesInDir(entries, folder, false, false, false, true, true);
    for (const String& name : entries) {
        if (name == "logic_version" || name == version || !isLogicPackageName(name))
            continue;
        PathUtil::DelFile(folder + "/" + name);
    }
}

void Root::readResConfig(const String& name, ResourceLists& lists)
{
    const String path = rootPath_ + "config/" + name + ".json";
    String text;
    FileResourceManager::ReadFileAsText(path, text);
    if (text.empty()) {
        ZELK_LOG_DEBUG("init root read res config conten is empty, path:  %s", path.c_str());
        return;
    }
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject())
        return;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        if (!it->value.IsArray())
            continue;
        StringVector files;
        for (const auto& element : it->value.GetArray())
            if (element.IsString())
                files.emplace_back(element.GetString(), element.GetStringLength());
        lists.emplace(String(it->name.GetString(), it->name.GetStringLength()), std::move(files));
    }
}

void Root::declareResources(const String& gameName, ConfigFile& file, const ResourceLists& common,
                            const ResourceLists& decoration, const ResourceLists& game)
{
    ResourceGroupManager* groups = ResourceGroupManager::Instance();
    if (!groups)
        return;
    const bool filter = !hostManagesLog_ && gameFilter_ && !gameName.empty();
    int64_t count = 0;
    ConfigFile::Section* sections = file.getSections(count);
    for (int64_t s = 0; s < count; ++s) {
        const String& group = sections[s].name;
        for (const auto& entry : *sections[s].settings) {
            const String& type = entry.first;
            String location = entry.second;
            if (!location.empty() && location[0] == '*') {
                location.erase(0, 1);
                StringUtil::Trim(location, true, true, " \t\r\n");
            }
            if (filter && skippedByGameFilter(location, gameName))
                continue;
            auto inCommon = common.find(location);
            auto inGame = game.find(location);
            auto inDecoration = decoration.find(location);
            try {
                if (inCommon != common.end()) {
                    StringVector list = inCommon->second;
                    groups->addResourceList(rootPath_, location, list, type, group);
                } else if (inGame == game.end() && inDecoration == decoration.end()) {
                    groups->addResourceLocation(rootPath_, location, type, group);
                    continue;
                }
                if (inGame != game.end()) {
                    StringVector list = inGame->second;
                    groups->addResourceList(rootPath_, location, list, type, group);
                }
                if (inDecoration != decoration.end()) {
                    StringVector list = inDecoration->second;
                    groups->addResourceList(rootPath_, location, list, type, group);
                }
            } catch (const Exception& e) {
                // One unusable location must not keep the others from being declared.
                ZELK_LOG_ERROR("%s", e.getMessage().c_str());
            }
        }
    }
}

} // namespace ZELK
