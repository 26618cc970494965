#include "Object/Exception.h"

#include <gmock/gmock.h>

#include "LogCaptureSink.h"
#include "Sound/SoundEngine.h"

namespace ZELK {
namespace {

using ::testing::HasSubstr;

TEST(Exception, DefaultIsEmpty)
{
    Exception e;
    EXPECT_EQ(e.getMessage(), "");
    EXPECT_EQ(e.getFile(), "");
    EXPECT_EQ(e.getLine(), 0u);
}

TEST(Exception, SetMessageWithItsOwnMessageKeepsIt)
{
    Exception e("boom", "a.cpp", 3);
    e.setMessage(e.getMessage());
    EXPECT_EQ(e.getMessage(), "boom");
    e.setMessage("other");
    EXPECT_EQ(e.getMessage(), "other");
}

TEST(Exception, RaiseLogsTheBannerAndThrows)
{
    testing::ScopedLogRecorder recorder;
    try {
        __ZelkThrowException("Error: Init thread fail!", "src/ZelkThread.cpp", 42);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.getMessage(), "Error: Init thread fail!");
        EXPECT_EQ(e.getFile(), "src/ZelkThread.cpp");
        EXPECT_EQ(e.getLine(), 42u);
    }
    auto messages = recorder.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].level.value, 800);
    EXPECT_EQ(messages[0].function, "ZELK::__ZelkThrowException");
    EXPECT_EQ(messages[0].message,
              "ENGINE_EXCEPTION----------------\n\tZelkException()\n\tError: Init thread "
              "fail!\n\tat src/ZelkThread.cpp:42");
}

struct StopRecorder : SoundEngine
{
    using SoundEngine::stopBackgroundMusic;
    void stopBackgroundMusic(bool release) override { released.push_back(release); }
    std::vector<bool> released;
};

TEST(SoundEngine, BaseDoesNothingAndStopReachesTheOverride)
{
    SoundEngine base;
    EXPECT_EQ(base.playEffect("a.ogg", true, 0.5f, 1.0f), 0u);
    EXPECT_FALSE(base.isBackgroundMusicPlaying());
    EXPECT_FALSE(base.hasPendingBackgroundMusic());
    base.setEffectsVolume(0.7f);
    EXPECT_EQ(base.getEffectsVolume(), 0.0f);

    StopRecorder derived;
    SoundEngine& engine = derived;
    engine.stopBackgroundMusic();
    EXPECT_THAT(derived.released, ::testing::ElementsAre(false));
}

} // namespace
} // namespace ZELK
