#include <gtest/gtest.h>

#include <filesystem>

#include "Anim/Animation.h"
#include "Anim/Skeleton.h"
#include "Image/ImageManager.h"
#include "LogCaptureSink.h"
#include "Object/Root.h"
#include "Render/RenderManager.h"
#include "Resource/ArchiveManager.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ResourceDownloadManager.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ResourceMonitor.h"
#include "Resource/ZelkThread.h"
#include "Resource/ZipResourceManager.h"
#include "ResourceFixtures.h"
#include "Scene/SceneManager.h"
#include "Tessolator/TessManager.h"
#include "UI/Touch.h"
#include "Util/Timer.h"

namespace ZELK {
namespace {

using testing::ScopedLogRecorder;
using testing::TempDir;

// A game folder with a resource configuration; every test starts the root on it.
class RootStart : public ::testing::Test
{
protected:
    RootStart()
    {
        dir.write("resource.cfg", "# engine folders\n[General]\nFileSystem=Media/UI\n");
        dir.write("Media/UI/ui.txt", "ui");
    }
    ~RootStart() override
    {
        if (started)
            root->destroy();
    }

    GamePathConfig config()
    {
        GamePathConfig c;
        c.rootPath = String(dir.path().c_str());
        c.resourceConfigFile = String((dir / "resource.cfg").c_str());
        c.hostManagesLog = true;
        return c;
    }
    bool start(const GamePathConfig& c)
    {
        started = root->initialize(c);
        return started;
    }
    bool start() { return start(config()); }

    bool indexed(const char* name)
    {
        ResourceGroupManager* groups = ResourceGroupManager::Instance();
        ResourceGroupManager::ResourceGroup* group = groups ? groups->getResourceGroup("General") : nullptr;
        return group && groups->resourceExistsInGroup(group, name);
    }

    // Positions of the texts in the log, in the order asked; -1 for a missing one.
    std::vector<int> positions(const std::vector<std::string>& texts)
    {
        const auto messages = log.messages();
        std::vector<int> at;
        for (const std::string& text : texts) {
            int found = -1;
            for (size_t i = 0; i < messages.size() && found < 0; ++i)
                if (messages[i].message == text)
                    found = int(i);
            at.push_back(found);
        }
        return at;
    }

    TempDir dir;
    ScopedLogRecorder log;
    std::unique_ptr<Root> root = std::make_unique<Root>();
    bool started = false;
};

TEST_F(RootStart, StartsOnAGameFolderLogsItsStepsInOrderAndShutsDown)
{
    GamePathConfig c = config();
    c.rootPath = String((dir.path() + "/.").c_str()); // normalised and given a slash
    ASSERT_TRUE(start(c));

    EXPECT_EQ(root->getRootPath(), String((std::filesystem::canonical(dir.path()).string() + "/").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "ResCache"));
    const auto at = positions({"Loading charset encoding...", "Charset encoding loaded success.",
                               "ArchiveFactory for archive type FileSystem registered.",
                               "ArchiveFactory for archive type Pak registered.",
                               "ArchiveFactory for archive type FileSystemIndexByPath registered.",
                               "Not found engine config file [engine.json], use default engine config.",
                               "Zelk Engine initialised success."});
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_GE(at[i], 0) << i;
        if (i > 0)
            EXPECT_LT(at[i - 1], at[i]) << i;
    }
    EXPECT_TRUE(indexed("ui.txt"));
    EXPECT_NE(ArchiveManager::Instance(), nullptr);
    EXPECT_NE(ZipResourceManager::Instance(), nullptr);
    EXPECT_NE(FileResourceManager::Instance(), nullptr);
    EXPECT_NE(SceneManager::Instance(), nullptr);
    EXPECT_NE(RenderManager::Instance(), nullptr);
    EXPECT_NE(AnimManager::Instance(), nullptr);
    EXPECT_NE(SkeletonManager::Instance(), nullptr);
    EXPECT_NE(TessManager::Instance(), nullptr);
    EXPECT_NE(TouchManager::Instance(), nullptr);
    EXPECT_NE(ImageManager::Instance(), nullptr);
    EXPECT_NE(ResourceDownloadManager::Instance(), nullptr);
    EXPECT_NE(ResourceMonitor::Instance(), nullptr);
    EXPECT_EQ(Timer::instance(), root->getTimer());
    ASSERT_NE(root->getStreamThread(), nullptr);
    EXPECT_TRUE(root->getStreamThread()->isRunning());
    EXPECT_FALSE(root->getCalcThread()->isRunning());

    root->destroy();
    started = false;
    EXPECT_GE(positions({"Zelk Engine has been shutdown."})[0], 0);
    EXPECT_EQ(ResourceGroupManager::Instance(), nullptr);
    EXPECT_EQ(ArchiveManager::Instance(), nullptr);
    EXPECT_EQ(StreamThread::Instance(), nullptr);
    EXPECT_EQ(Timer::instance(), nullptr);
    for (const void* gone : {static_cast<const void*>(RenderManager::Instance()),
                             static_cast<const void*>(AnimManager::Instance()),
                             static_cast<const void*>(SkeletonManager::Instance()),
                             static_cast<const void*>(TessManager::Instance()),
                             static_cast<const void*>(TouchManager::Instance()),
                             static_cast<const void*>(ImageManager::Instance()),
                             static_cast<const void*>(ResourceDownloadManager::Instance()),
                             static_cast<const void*>(ResourceMonitor::Instance())})
        EXPECT_EQ(gone, nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "Media/Textures/image_cache"));

    // The client's reset starts the engine again on the same root.
    ASSERT_TRUE(start());
    EXPECT_TRUE(indexed("ui.txt"));
}

TEST_F(RootStart, RefusesToStartWithoutItsFolderOrItsResourceConfiguration)
{
    GamePathConfig c = config();
    c.resourceConfigFile = String((dir / "missing.cfg").c_str());
    EXPECT_FALSE(start(c));
    EXPECT_TRUE(log.contains("Not found resource config fail [" + dir / "missing.cfg" +
                             "], initialise Zelk Engine failed."));
    root->destroy();

    c = config();
    c.rootPath = String((dir / "nowhere").c_str());
    c.resCacheBase = String(dir.path().c_str());
    EXPECT_FALSE(start(c));
    EXPECT_TRUE(
        log.contains("Set root path failed [" + dir / "nowhere/" + "], initialise Zelk Engine failed."));
}

TEST_F(RootStart, EngineConfigurationSwitchesTheThreads)
{
    struct Case
    {
        const char* json;
        bool stream, calc;
        const char* line;
    } cases[] = {
        {"", true, false, "Not found engine config file [engine.json], use default engine config."},
        {"{\"EnableCalcThread\": \"true\"}", true, false, nullptr},
        {"{\"EnableCalcThread\": true, \"EnableStreamThread\": false}", false, true, nullptr},
        {"\xEF\xBB\xBF{\"EnableStreamThread\": 1}", false, false, nullptr},
        {"{\"EnableCalcThread\": tru", true, false, "invalid engine config file [engine.json]."},
        {"{\"EnableCalcThread\": true, \"EnableCalcThread\": false}", true, false, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.json);
        dir.write("engine.json", k.json);
        ASSERT_TRUE(start());
        EXPECT_EQ(root->getStreamThread()->isRunning(), k.stream);
        EXPECT_EQ(root->getCalcThread()->isRunning(), k.calc);
        if (k.line)
            EXPECT_TRUE(log.contains(k.line));
        root->destroy();
        started = false;
    }
}

TEST_F(RootStart, DeclaresLocationsThroughTheGameFilterAndTheResourceLists)
{
    dir.write("resource.cfg", "[General]\n"
                              "FileSystem=*Media/UI \n"
                              "FileSystem=Media/g1234\n"
                              "FileSystem=Media/g2003\n"
                              "FileSystem=Media/g2001_g2005\n"
                              "FileSystem=Media/Listed\n");
    for (const char* folder : {"g1234", "g2003", "g2001_g2005"})
        dir.write(std::string("Media/") + folder + "/" + folder + ".txt", "x");
    for (const char* file : {"a.txt", "b.txt", "c.txt", "d.txt"})
        dir.write(std::string("Media/Listed/") + file, "x");
    // The common list comes first; a list file's repeated member keeps its first array.
    dir.write("config/common.json", "{\"Media/Listed\": [\"a.txt\", 7], \"Media/Listed\": [\"d.txt\"]}");
    dir.write("config/g2003.json", "{\"Media/Listed\": [\"b.txt\"], \"Other\": \"not a list\"}");

    GamePathConfig c = config();
    c.gameName = "g2003";
    c.hostManagesLog = false; // the filter applies only when the engine starts its own log
    root->setWriteablePath(dir.path() + "/");
    root->setGameFilter(true);
    ASSERT_TRUE(start(c));
    EXPECT_TRUE(indexed("ui.txt"));
    EXPECT_FALSE(indexed("g1234.txt"));
    EXPECT_TRUE(indexed("g2003.txt"));
    EXPECT_TRUE(indexed("g2001_g2005.txt"));
    EXPECT_TRUE(indexed("a.txt"));
    EXPECT_TRUE(indexed("b.txt"));
    EXPECT_FALSE(indexed("c.txt"));
    EXPECT_FALSE(indexed("d.txt"));
    EXPECT_TRUE(log.contains("init root read res config conten is empty, path:  " +
                             std::string(root->getRootPath().c_str()) + "config/decoration.json"));
    root->destroy();

    c.gameName = "g3000";
    ASSERT_TRUE(start(c));
    EXPECT_FALSE(indexed("g2001_g2005.txt"));
    EXPECT_FALSE(indexed("g2003.txt"));
}

TEST_F(RootStart, TheLogicFolderKeepsTheNamedPackageAndRemovesOnlyOlderPackages)
{
    struct Case
    {
        const char* version;
        bool oldRemoved;
    } cases[] = {
        {" logic_2.zip\r\n", true},
        {"", false},
        {"../logic_2.zip", false},
        {"sub/logic_2.zip", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.version);
        dir.write("Media/Logic/logic_version", k.version);
        ASSERT_TRUE(testing::writeZip(dir / "Media/Logic/logic_2.zip", {{"main.lua", "return 1"}}));
        ASSERT_TRUE(testing::writeZip(dir / "Media/Logic/logic_1.zip", {{"main.lua", "return 0"}}));
        dir.write("Media/Logic/notes.txt", "mine");
        dir.write("Media/Logic/keep/inner.zip", "mine");
        dir.write("Media/logic_2.zip", "outside");
        ASSERT_TRUE(start());
        EXPECT_EQ(std::filesystem::exists(dir / "Media/Logic/logic_1.zip"), !k.oldRemoved);
        EXPECT_TRUE(std::filesystem::exists(dir / "Media/Logic/logic_2.zip"));
        EXPECT_TRUE(std::filesystem::exists(dir / "Media/Logic/notes.txt"));
        EXPECT_TRUE(std::filesystem::exists(dir / "Media/Logic/keep/inner.zip"));
        EXPECT_TRUE(std::filesystem::exists(dir / "Media/logic_2.zip"));
        EXPECT_EQ(root->getLogicZipPath().empty(), !k.oldRemoved);
        root->destroy();
        started = false;
    }
}

// --- frame statistics and settings, on a root that was never started ----------------------------

TEST(RootFrame, TheFpsWindowRestartsAfterFiveSeconds)
{
    Root root;
    EXPECT_EQ(root.getRealFPS(), 0u);
    root.frameMove(16);
    EXPECT_EQ(root.getRealFPS(), 1u);
    for (int i = 1; i < 312; ++i)
        root.frameMove(16);
    EXPECT_EQ(root.getWindowMs(), 4992u);
    EXPECT_EQ(root.getFPS(), 62u);
    root.frameMove(16);
    EXPECT_EQ(root.getWindowMs(), 8u);
    EXPECT_EQ(root.getWindowFrames(), 0u);
    EXPECT_EQ(root.getMaxFrameMs(), 0u);
    EXPECT_EQ(root.getFPS(), 62u);
    EXPECT_EQ(root.getFrameCounter(), 313u);
    root.frameMove(16);
    EXPECT_EQ(root.getWindowFrames(), 1u);
}

TEST(RootFrame, StrengthRisesToItsTargetAndFallsToZero)
{
    Root root;
    root.setStrength(true, 0.05f);
    for (int i = 0; i < 10; ++i)
        root.frameMove(10);
    EXPECT_NEAR(root.getStrength(), 0.05f, 1e-5f);
    for (int i = 0; i < 3; ++i) {
        root.frameMove(30);
        EXPECT_FLOAT_EQ(root.getStrength(), 0.05f) << "a strength at its target holds there";
    }
    root.setStrength(false, 0.0f);
    for (int i = 0; i < 10; ++i)
        root.frameMove(10);
    EXPECT_EQ(root.getStrength(), 0.0f);
}

TEST(RootScreenShots, ScriptsWriteOnlyPicturesInsideTheGamesScreenshotFolder)
{
    Root root;
    root.setGamePath("/games/Meadow");
    testing::ScopedLogRecorder log;
    for (const char* refused :
         {"/tmp/x.png", "../x.png", "a/../../x.png", "..\\x.png", "shot.lua", "shot", "C:/x.png", ""})
        root.pushScreenShotInfo(refused, 0, 0);
    EXPECT_EQ(root.getScreenShotInfoSize(), 0u);
    EXPECT_TRUE(log.contains("Root::pushScreenShotInfo refused '/tmp/x.png'"));
    root.pushScreenShotInfo("album\\day1.PNG", 320, 180);
    root.pushScreenShotInfo("a..b.jpg", 0, 0);
    ASSERT_EQ(root.getScreenShotInfoSize(), 2u);
    EXPECT_EQ(std::string(root.getScreenShotInfos()[0].fileName.c_str()),
              "/games/Meadow/screenshot/album/day1.PNG");
    EXPECT_EQ(root.getScreenShotInfos()[0].a, 320);
    EXPECT_EQ(root.takeScreenShotInfos().size(), 2u);
    EXPECT_EQ(root.getScreenShotInfoSize(), 0u);
}

TEST(RootFrame, ResizingToZeroIsRefusedAndChangesNothing)
{
    ScopedLogRecorder log;
    Root root;
    EXPECT_FALSE(root.onSize(0, 600));
    EXPECT_TRUE(log.contains(" Root::onSize: Width or Height is 0 !!! 800 600 -> 0 600 "));
    EXPECT_TRUE(log.contains(" Root::onSize: m_bRendererInited:0 800 600 -> 0 600 "));
    EXPECT_EQ(root.getRealWidth(), 800u);
    // Before the renderer starts a resize does not store the size.
    EXPECT_TRUE(root.onSize(1024, 768));
    EXPECT_EQ(root.getRealWidth(), 800u);
}

TEST(RootFrame, ShadowTypeListenersRunInNameOrderOnlyOnAChangeToAKnownType)
{
    Root root;
    std::vector<std::string> calls;
    root.addRealtimeShadowTypeListener("scene",
                                       [&](int32_t t) { calls.push_back("scene" + std::to_string(t)); });
    root.addRealtimeShadowTypeListener("batch",
                                       [&](int32_t t) { calls.push_back("batch" + std::to_string(t)); });
    root.addRealtimeShadowTypeListener("batch", [&](int32_t) { calls.push_back("second"); });
    root.setEnableRealtimeShadowType(1);
    root.setEnableRealtimeShadowType(1);
    root.setEnableRealtimeShadowType(7);
    root.setEnableRealtimeShadowType(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"batch1", "scene1", "batch3", "scene3"}));
    EXPECT_EQ(root.getEnableRealtimeShadowType(), 3);
}

TEST(RootFrame, SettersKeepValuesOutsideTheirRanges)
{
    Root root;
    root.setRealtimeShadowIntensityLevel(11.0f);
    root.setRealtimeShadowTexSizeLevel(4);
    root.setRealtimeShadowCamSizeLevel(0.0f);
    EXPECT_EQ(root.getRealtimeShadowIntensityLevel(), 0.25f);
    EXPECT_EQ(root.getRealtimeShadowTexSizeLevel(), 1);
    EXPECT_EQ(root.getRealtimeShadowCamSizeLevel(), 0.4f);
    root.setRealtimeShadowIntensityLevel(10.0f);
    root.setRealtimeShadowTexSizeLevel(3);
    EXPECT_EQ(root.getRealtimeShadowIntensityLevel(), 10.0f);
    EXPECT_EQ(root.getRealtimeShadowTexSizeLevel(), 3);
    EXPECT_FALSE(root.isRealtimeShadowOpen(1));
    root.setEnableRealtimeShadow(1.0f);
    EXPECT_TRUE(root.isRealtimeShadowOpen(2));
    EXPECT_FALSE(root.isRealtimeShadowOpen(4));
}

TEST(RootFrame, LodLevelCountsTheThresholdsAtOrAboveTheValue)
{
    Root root;
    EXPECT_EQ(root.getLODLevel(0.005f), 0);
    root.setEnableLOD(true);
    const std::pair<float, int32_t> cases[] = {{0.5f, 0}, {0.1f, 1}, {0.03f, 2}, {0.015f, 3}, {0.005f, 4}};
    for (const auto& [value, level] : cases)
        EXPECT_EQ(root.getLODLevel(value), level) << value;
    root.setLODThresholds({});
    EXPECT_EQ(root.getLODLevel(0.005f), 0);
}

// A calculation event that holds its batch until released, standing for a hung thread.
struct HangingEvent : ThreadEvent
{
    platform::ManualResetEvent* release;
    explicit HangingEvent(platform::ManualResetEvent* r) : release(r) {}
    bool ProcessEvent() override
    {
        release->wait();
        return true;
    }
    bool RespondEvent() override { return true; }
};

TEST_F(RootStart, AFrameWaitsOnlyForACalculationBatchItStartedAndNeverForEver)
{
    dir.write("engine.json", "{\"EnableCalcThread\": true}");
    ASSERT_TRUE(start());
    CalcThread* calc = root->getCalcThread();
    ASSERT_TRUE(calc->isRunning());
    root->frameMove(16); // no batch started: no wait

    platform::ManualResetEvent release;
    calc->addCalcEvent(new HangingEvent(&release));
    root->setCalcWaitTimeout(50);
    root->wakeCalcThread();
    root->frameMove(16);
    EXPECT_TRUE(log.contains("Root::frameMove: calculation thread did not finish its batch in 50 ms"));
    release.set();
    root->destroy(); // the thread ends before the event it waited on goes away
    started = false;
}

} // namespace
} // namespace ZELK
