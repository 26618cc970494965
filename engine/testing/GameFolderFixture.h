#pragma once
// An engine root whose game folder is a scratch folder, with the managers the file resource
// manager's look-ups need, so a test can write files and load resources from them by name.

#include <filesystem>
#include <string>

#include "Object/Root.h"
#include "Resource/ArchiveManager.h"
#include "Resource/FileResourceManager.h"
#include "Resource/FileSystemArchive.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ZipResourceManager.h"
#include "ResourceFixtures.h"

namespace ZELK {
namespace testing {

class GameFolder
{
public:
    GameFolder()
    {
        root_.setRootPath((dir_ / "root").c_str());
        root_.setGamePath((dir_ / "game").c_str());
        root_.setResCachePath((dir_ / "cache").c_str());
        std::filesystem::create_directories(dir_ / "cache");
        std::filesystem::create_directories(dir_ / "game");
        ArchiveManager::create()->addArchiveFactory(&folders_);
        ResourceGroupManager::create(String((dir_ / "root").c_str()));
        ZipResourceManager::create();
        FileResourceManager::create("game");
    }
    ~GameFolder()
    {
        FileResourceManager::destroy();
        ZipResourceManager::destroy();
        ResourceGroupManager::destroy();
        ArchiveManager::destroy();
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // Writes a file of the game; its name is the resource name.
    void write(const std::string& name, const std::string& bytes) const { dir_.write("game/" + name, bytes); }
    Root& root() { return root_; }

private:
    TempDir dir_;
    Root root_;
    FileSystemArchiveFactory folders_;
};

} // namespace testing
} // namespace ZELK
