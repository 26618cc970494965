#include "Anim/Skeleton.h"

#include <gtest/gtest.h>

#include "AnimFileBuilder.h"
#include "GameFolderFixture.h"
#include "LogCaptureSink.h"

namespace ZELK {
namespace {

using testing::BoneRecord;
using testing::skeletonFile;

class SkeletonTest : public ::testing::Test
{
protected:
    // Loads the bytes as "s.skel" into a fresh skeleton.
    Skeleton& load(const std::string& bytes, bool expectLoaded = true)
    {
        game.write("s.skel", bytes);
        skeleton = std::make_unique<Skeleton>("s.skel", Resource::RK_ARCHIVE);
        EXPECT_EQ(skeleton->load(), expectLoaded);
        return *skeleton;
    }

    testing::GameFolder game;
    std::unique_ptr<Skeleton> skeleton;
};

BoneRecord bone(const std::string& name, int32_t parent)
{
    BoneRecord b;
    b.name = name;
    b.parent = parent;
    return b;
}

TEST_F(SkeletonTest, VersionOneBuildsAHierarchyWithUnitScale)
{
    BoneRecord root = bone("root", -1);
    root.position[1] = 2;
    Skeleton& s = load(skeletonFile(1, {root, bone("arm", 0)}));
    ASSERT_EQ(s.getNumBones(), 2u);
    EXPECT_EQ(s.getBoneCount(), 2);
    EXPECT_EQ(s.getBone(1)->getParent(), s.getBone(0u));
    EXPECT_EQ(s.getBone(0u)->getChildren(), std::vector<Bone*>{s.getBone(1)});
    EXPECT_EQ(s.getRootBone(), s.getBone(0u));
    EXPECT_FLOAT_EQ(s.getBone("root")->getInitialPosition().y, 2.0f);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(s.getBone(i)->isAppended());
        EXPECT_FLOAT_EQ(s.getBone(i)->getInitialScale().z, 1.0f);
    }
}

TEST_F(SkeletonTest, AppendedBonesAreTheLastOfTheMainList)
{
    std::vector<BoneRecord> five;
    for (int i = 0; i < 5; ++i)
        five.push_back(bone("b" + std::to_string(i), i - 1));
    Skeleton& s = load(skeletonFile(2, five, {bone("d", 0)}, 2));
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(s.getBone(i)->isAppended(), i >= 3) << i;
    EXPECT_FALSE(s.getBone(5)->isAppended());
    EXPECT_TRUE(s.getBone(5)->isDummy());
    EXPECT_EQ(s.getBone(5)->getParent(), s.getBone(0u));
    EXPECT_EQ(s.getDummyCount(), 1);

    Skeleton& none = load(skeletonFile(2, five, {}, 7));
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_FALSE(none.getBone(i)->isAppended()) << i;
}

TEST_F(SkeletonTest, VersionThreeReadsScalesAndOutOfRangeParentsLeaveRoots)
{
    BoneRecord scaled = bone("a", 2); // 2 = N + D: no parent
    scaled.scale[0] = 3;
    Skeleton& s = load(skeletonFile(3, {scaled, bone("b", -5)}));
    EXPECT_FLOAT_EQ(s.getBone(0u)->getInitialScale().x, 3.0f);
    EXPECT_EQ(s.getBone(0u)->getParent(), nullptr);
    EXPECT_EQ(s.getBone(1)->getParent(), nullptr);
}

TEST_F(SkeletonTest, LongOldNamesAreCutAndDuplicateNamesFindTheFirst)
{
    Skeleton& s = load(skeletonFile(1, {bone(std::string(300, 'n'), -1), bone("x", 0), bone("x", 0)}));
    EXPECT_EQ(s.getBone(0u)->getName(), std::string(259, 'n'));
    EXPECT_EQ(s.getBone(1)->getParentId(), 0); // the field after the name was read in place
    EXPECT_EQ(s.getBone("x"), s.getBone(1));
    // Version 3 refuses such a name instead.
    testing::ScopedLogRecorder log;
    load(skeletonFile(3, {bone(std::string(260, 'n'), -1)}), false);
    EXPECT_TRUE(log.contains("Skeleton::parseSkeletonStream() parse failed s.skel"));
}

TEST_F(SkeletonTest, DamagedFilesFailWithTheirMessageAndLeaveNoBones)
{
    struct Case
    {
        std::string bytes;
        const char* message;
    };
    const std::string good = skeletonFile(1, {bone("a", -1), bone("b", 0)});
    const Case cases[] = {
        {testing::ByteWriter().u32(4).bytes(), "Error skel file: s.skel, version: 4"},
        {good.substr(0, good.size() - 3), "parse failed s.skel"},
        {testing::ByteWriter().u32(1).u32(0x7FFFFFFF).bytes(), "parse failed s.skel"},
        {skeletonFile(1, {bone("a", 1), bone("b", 0)}), "own ancestor"},
    };
    for (const Case& c : cases) {
        testing::ScopedLogRecorder log;
        Skeleton& s = load(c.bytes, false);
        EXPECT_EQ(s.getNumBones(), 0u) << c.message;
        EXPECT_TRUE(log.contains(c.message)) << c.message;
    }
}

TEST_F(SkeletonTest, UpperBodyIsTheNamedBoneAndItsDescendants)
{
    Skeleton& s =
        load(skeletonFile(1, {bone("pelvis", -1), bone("spine", 0), bone("head", 1), bone("leg", 0)}));
    s.setUpperRootBone("spine");
    s.setUpperRootParentBone("pelvis");
    EXPECT_EQ(s.getUpperRootBoneIndex(), 1);
    EXPECT_EQ(s.getUpperRootParentBoneIndex(), 0);
    const bool expected[] = {false, true, true, false};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(s.getBone(i)->isUpperBody(), expected[i]) << i;
    s.setUpperRootBone("nothing");
    EXPECT_EQ(s.getUpperRootBoneIndex(), 1);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_FALSE(s.getBone(i)->isUpperBody()) << i;
}

TEST_F(SkeletonTest, ReloadingKeepsOneSetOfBones)
{
    Skeleton& s = load(skeletonFile(1, {bone("a", -1), bone("b", 0)}));
    s.unload();
    EXPECT_EQ(s.getNumBones(), 0u);
    ASSERT_TRUE(s.load());
    EXPECT_EQ(s.getNumBones(), 2u);
    EXPECT_EQ(s.getBone(0u)->getChildren().size(), 1u);
}

} // namespace
} // namespace ZELK
