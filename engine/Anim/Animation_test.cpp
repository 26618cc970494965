#include "Anim/Animation.h"

#include <gtest/gtest.h>

#include "AnimFileBuilder.h"
#include "GameFolderFixture.h"
#include "LogCaptureSink.h"
#include "Resource/DataStream.h"

namespace ZELK {
namespace {

using testing::animationFile;
using testing::BonePose;

// frames × bones poses; bone j of frame i is moved by (i, j, 0).
std::vector<std::vector<BonePose>> poses(size_t frames, size_t bones)
{
    std::vector<std::vector<BonePose>> result(frames, std::vector<BonePose>(bones));
    for (size_t i = 0; i < frames; ++i)
        for (size_t j = 0; j < bones; ++j) {
            result[i][j].translation[0] = float(i);
            result[i][j].translation[1] = float(j);
            result[i][j].scale[2] = 2;
        }
    return result;
}

class AnimationTest : public ::testing::Test
{
protected:
    Animation& load(const std::string& bytes, bool expectLoaded = true)
    {
        game.write("a.anim", bytes);
        animation = std::make_unique<Animation>("a.anim", Resource::RK_ARCHIVE);
        EXPECT_EQ(animation->load(), expectLoaded);
        return *animation;
    }

    testing::GameFolder game;
    std::unique_ptr<Animation> animation;
};

TEST_F(AnimationTest, BothVersionsLoadTheirBytes)
{
    const std::string v1 = animationFile(1, 30, poses(2, 3));
    const std::string v2 = animationFile(2, 30, poses(2, 3));
    EXPECT_EQ(v1.size(), 232u);
    EXPECT_EQ(v2.size(), 304u);
    for (const std::string* bytes : {&v1, &v2}) {
        const bool scaled = bytes == &v2;
        Animation& a = load(*bytes);
        ASSERT_EQ(a.getAnimKeyFrameList().size(), 2u);
        EXPECT_FALSE(a.getIsDefault());
        const AnimKeyFrame* frame = a.getAnimKeyFrameByIdx(1);
        ASSERT_EQ(frame->getBoneCount(), 3u);
        EXPECT_FLOAT_EQ(frame->getTranslations()[2].x, 1.0f);
        EXPECT_FLOAT_EQ(frame->getTranslations()[2].y, 2.0f);
        EXPECT_FLOAT_EQ(frame->getRotations()[0].w, 1.0f);
        EXPECT_FLOAT_EQ(frame->getScales()[1].z, scaled ? 2.0f : 1.0f);
        // The stored boxes never reach the key frames.
        EXPECT_TRUE(static_cast<const AABBKeyFrame*>(frame)->getAABB().isNull());
    }
}

TEST_F(AnimationTest, FrameIndexStampsAndLength)
{
    Animation& a = load(animationFile(1, 30, poses(45, 1)));
    EXPECT_EQ(a.getLength(), 1500);
    EXPECT_EQ(a.getFrameIndex(1000), 30u);
    EXPECT_EQ(a.getFrameIndex(1499), 44u);
    EXPECT_EQ(a.getFrameIndex(5000), 44u);
    EXPECT_EQ(a.getAnimKeyFrameByIdx(29)->getTime(), 0u);
    EXPECT_EQ(a.getAnimKeyFrameByIdx(30)->getTime(), 1u);
    EXPECT_EQ(a.getAnimKeyFrameByTime(1000), a.getAnimKeyFrameByIdx(30));
    // Unload and load again give the same list.
    a.unload();
    EXPECT_TRUE(a.getAnimKeyFrameList().empty());
    ASSERT_TRUE(a.load());
    EXPECT_EQ(a.getAnimKeyFrameList().size(), 45u);
}

TEST_F(AnimationTest, AnEmptyAnimationReportsItsEmptyListOnce)
{
    Animation& a = load(animationFile(1, 20, {}));
    EXPECT_EQ(a.getLength(), 0);
    testing::ScopedLogRecorder log;
    EXPECT_EQ(a.getAnimKeyFrameByIdx(0), nullptr);
    EXPECT_EQ(a.getAnimKeyFrameByIdx(0), nullptr);
    size_t reports = 0;
    for (const auto& m : log.messages())
        reports += m.message.find("find empty frames in framelist a.anim") != std::string::npos;
    EXPECT_EQ(reports, 1u);
}

TEST_F(AnimationTest, DamagedFilesAreRefusedAndLeaveNoKeyFrames)
{
    struct Case
    {
        std::string bytes;
        const char* message;
    };
    const std::string good = animationFile(1, 30, poses(2, 3));
    const Case cases[] = {
        {testing::ByteWriter().u32(3).u32(30).u32(0).u32(0).bytes(), "Error anim file: a.anim, version: 3"},
        {good.substr(0, good.size() - 1), "Animation::parseAnimStream() parse failed a.anim"},
        {testing::ByteWriter().u32(1).u32(0).u32(1).u32(0).floats({0, 0, 0, 0, 0, 0}).bytes(),
         "frame rate: 0"},
        // A frame count no file of this size can hold is refused before anything is allocated.
        {testing::ByteWriter().u32(2).u32(30).u32(0xFFFFFFFF).u32(0x10000000).bytes(), "parse failed a.anim"},
    };
    for (const Case& c : cases) {
        testing::ScopedLogRecorder log;
        Animation& a = load(c.bytes, false);
        EXPECT_TRUE(a.getAnimKeyFrameList().empty()) << c.message;
        EXPECT_TRUE(log.contains(c.message)) << c.message;
    }
}

TEST_F(AnimationTest, KeyFramesStayOrderedByStamp)
{
    Animation a("manual", Resource::RK_MANUAL);
    AnimKeyFrame* late = a.createAnimKeyFrame(5);
    AnimKeyFrame* early = a.createAnimKeyFrame(1);
    AnimKeyFrame* alsoLate = a.createAnimKeyFrame(5);
    EXPECT_EQ(a.getAnimKeyFrameByIdx(0), early);
    EXPECT_EQ(a.getAnimKeyFrameByIdx(1), late);
    EXPECT_EQ(a.getAnimKeyFrameByIdx(2), alsoLate);
    a.removeAnimKeyFrame(0);
    EXPECT_EQ(a.getAnimKeyFrameByIdx(0), late);
}

} // namespace
} // namespace ZELK
