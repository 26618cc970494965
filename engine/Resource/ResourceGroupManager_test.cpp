#include "Resource/ResourceGroupManager.h"

#include "LogCaptureSink.h"
#include "Object/Exception.h"
#include "Object/Root.h"
#include "Resource/ArchiveManager.h"
#include "Resource/FileSystemArchive.h"
#include "Resource/ZipArchive.h"
#include "ResourceFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ZELK {
namespace {

using testing::ScopedLogRecorder;
using testing::TempDir;

class ResourceGroupTest : public ::testing::Test
{
protected:
    ResourceGroupTest()
    {
        root = dir.path().c_str();
        ArchiveManager::create();
        ArchiveManager::Instance()->addArchiveFactory(&folders);
        ArchiveManager::Instance()->addArchiveFactory(&byPath);
        ArchiveManager::Instance()->addArchiveFactory(&packs);
        groups = ResourceGroupManager::create(root);
    }
    ~ResourceGroupTest() override
    {
        ResourceGroupManager::destroy();
        ArchiveManager::destroy();
    }

    TempDir dir;
    String root;
    FileSystemArchiveFactory folders;
    RelativePathFileSystemArchiveFactory byPath;
    ZipArchiveFactory packs;
    ResourceGroupManager* groups = nullptr;
};

TEST_F(ResourceGroupTest, FreshManagerHasTwoEmptyGroups)
{
    StringVector names = groups->getResourceGroupNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (StringVector{"Custom", "General"}));
    for (const String& name : names) {
        auto* group = groups->getResourceGroup(name);
        EXPECT_TRUE(group->locations.empty());
        EXPECT_TRUE(group->index.empty());
    }
    EXPECT_EQ(groups->getResourceGroup("Nope"), nullptr);
    EXPECT_THROW(groups->createResourceGroup("General"), Exception);
}

TEST_F(ResourceGroupTest, AddingALocationTwiceKeepsOneArchive)
{
    dir.write("media/a.png", "a");
    groups->addResourceLocation(root, "media", "FileSystem", "Art");
    groups->addResourceLocation(root, "media", "FileSystem", "Art");
    auto* art = groups->getResourceGroup("Art");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->locations.size(), 1u);
    EXPECT_EQ(groups->GetFileLocation("a.png", "Art", false, false), root + "/media/a.png");
}

TEST_F(ResourceGroupTest, ResourceListIndexesOnlyItsNamesOrTheListing)
{
    dir.write("media/a.png", "a");
    dir.write("media/b.png", "b");
    StringVector only{"a.png"};
    groups->addResourceList(root, "media", only, "FileSystem", "Listed");
    auto* listed = groups->getResourceGroup("Listed");
    EXPECT_EQ(listed->index.size(), 1u);

    StringVector empty;
    groups->addResourceList(root, "media", empty, "FileSystem", "Whole");
    std::sort(empty.begin(), empty.end());
    EXPECT_EQ(empty, (StringVector{"a.png", "b.png"}));
    EXPECT_EQ(groups->getResourceGroup("Whole")->index.size(), 2u);
}

TEST_F(ResourceGroupTest, LowerCaseSearchFindsTheFileAsItIsOnDisk)
{
    dir.write("media/Big.PNG", "b");
    groups->addResourceLocation(root, "media", "FileSystem", "General");
    ScopedLogRecorder log;
    EXPECT_EQ(groups->GetFileLocation("big.png", "General", false, false), root + "/media/Big.PNG");

    groups->setSearchLowerCase(false);
    EXPECT_EQ(groups->GetFileLocation("big.png", "General", false, false), "");
    EXPECT_TRUE(log.contains("Cannot locate a resource big.png in resource group General "
                             "ResourceGroupManager::getFileLocation"));
}

TEST_F(ResourceGroupTest, LocateFallbacksAndTheirMessages)
{
    dir.write("media/c.png", "c");
    dir.write("custom/d.png", "d");
    groups->addResourceLocation(root, "media", "FileSystem", "General");
    groups->addResourceLocation(root, "custom", "FileSystem", "Custom");
    ScopedLogRecorder log;

    EXPECT_EQ(groups->GetFileLocation("a/b/c.png", "General", false, true), root + "/media/c.png");
    EXPECT_EQ(groups->GetFileLocation("a\\b\\c.png", "General", false, true), root + "/media/c.png");
    EXPECT_EQ(groups->GetFileLocation("d.png", "General", true, false), root + "/custom/d.png");

    EXPECT_EQ(groups->GetFileLocation("x.png", "Nope"), "");
    EXPECT_TRUE(log.contains("Cannot locate a resource group called [Nope] for resource [x.png] "
                             "ResourceGroupManager::getFileLocation"));
    EXPECT_EQ(groups->GetFileLocation("x.png", "General", true, true), "");
    EXPECT_TRUE(
        log.contains("Cannot locate a resource [x.png] in resource group [General] or any other group. "
                     "ResourceGroupManager::getFileLocation"));
}

TEST_F(ResourceGroupTest, IndexedPathsAreRelativeToTheRoot)
{
    dir.write("a.png", "a");
    dir.write("sub/b.png", "b");
    groups->addResourceLocation(root, root, "FileSystem", "Top");
    groups->addResourceLocation(root, root + "/sub", "FileSystem", "Sub");
    EXPECT_EQ(groups->getIndexedPath(groups->getResourceGroup("Top"), "a.png"), "a.png");
    EXPECT_EQ(groups->getIndexedPath(groups->getResourceGroup("Sub"), "b.png"), "sub/b.png");
    EXPECT_EQ(groups->getIndexedPath(groups->getResourceGroup("Sub"), "zz.png"), "");
}

TEST_F(ResourceGroupTest, ResourcePathsOfGeneralAndOtherGroups)
{
    dir.write("media/M.png", "m");
    dir.write("game/g.png", "g");
    groups->addResourceLocation(root, "media", "FileSystem", "General");
    groups->addResourceLocation(root, "game", "FileSystem", "Custom");

    EXPECT_EQ(groups->getResourcePath("g.png", true), "game/g.png");
    EXPECT_EQ(groups->getResourcePath("M.png", true), "M.png"); // only in General
    EXPECT_EQ(groups->getResourcePath("m.png", false), "media/M.png");
    EXPECT_EQ(groups->getResourcePath("x/y/M.png", false), "media/M.png");
    groups->setSearchPureName(false);
    EXPECT_EQ(groups->getResourcePath("x/y/M.png", false), "x/y/M.png");

    EXPECT_EQ(groups->findGroupOfResource("q/g.png", true), groups->getResourceGroup("Custom"));
    EXPECT_EQ(groups->findGroupOfResource("q/g.png", false), nullptr);
}

TEST_F(ResourceGroupTest, IndexMaintenance)
{
    dir.write("media/a.png", "a");
    groups->addResourceLocation(root, "media", "FileSystem", "General");
    auto* general = groups->getResourceGroup("General");
    Archive* media = general->locations.front();

    ScopedLogRecorder log;
    general->addToIndex("", media);
    EXPECT_TRUE(log.contains("Bad file name:"));
    EXPECT_EQ(general->index.size(), 1u);

    EXPECT_TRUE(general->removeFromIndex("a.png", media));
    EXPECT_FALSE(general->removeFromIndex("a.png", media));
    EXPECT_TRUE(general->index.empty());
    EXPECT_TRUE(general->lowerCaseIndex.empty());

    dir.write("media/b.png", "b");
    general->addToIndex("b.png", media);
    general->reindexArchive(media);
    EXPECT_EQ(general->index.size(), 2u);
    general->removeArchiveFromIndex(media);
    EXPECT_TRUE(general->index.empty());
}

TEST_F(ResourceGroupTest, PackNamesHaveNoFullPath)
{
    testing::PackBuilder().add("p.txt", "p").writeTo(dir / "data.pak");
    Root rootObject;
    rootObject.setRootPath(root);
    groups->addResourceLocation(root, "data.pak", "Pak", "Packs");
    ScopedLogRecorder log;
    EXPECT_EQ(groups->GetFileLocation("p.txt", "Packs", false, false), "");
    EXPECT_TRUE(log.messages().empty());
}

} // namespace
} // namespace ZELK
