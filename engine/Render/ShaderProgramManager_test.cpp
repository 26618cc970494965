#include "Render/ShaderProgramManager.h"

#include <gtest/gtest.h>

#include <string>

#include "LogCaptureSink.h"
#include "Object/Exception.h"
#include "Render/ShaderProgram.h"
#include "RenderTestFixture.h"
#include "Resource/ResourceMonitor.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace ZELK {
namespace {

using testing::RenderTest;
using testing::ScopedLogRecorder;

class ProgramManagerTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        manager = ShaderProgramManager::getSingletonPtr();
        const std::string vs =
            "#version 330\nin vec3 inPosition;\nvoid main() { gl_Position = vec4(inPosition, 1.0); }\n";
        const std::string ps = "#version 330\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
        for (const char* name : {"a.vs", "b.vs"})
            scratch.write(name, vs);
        for (const char* name : {"a.ps", "b.ps"})
            scratch.write(name, ps);
        scratch.write("pair.json", R"({"ShderDefineGroup": {
            "First": {"shader": {"vs": "a.vs", "ps": "a.ps"}},
            "Second": {"shader": {"vs": "a.vs", "ps": "b.ps"}},
            "Broken": {"shader": {"vs": 7}}}})");
        scratch.write("empty.json", "\xEF\xBB\xBF{\"Other\": {}}");
        scratch.write("mark.json", "\xEF\xBB\xBF");
        scratch.write("deep.json", std::string(200000, '['));
        useScratchFolder();
    }

    ShaderProgramManager* manager = nullptr;
};

TEST_F(ProgramManagerTest, ProgramsOfOneFileShareStageObjectsAndGetAscendingIds)
{
    ScopedLogRecorder recorder;
    ASSERT_TRUE(manager->loadFromFile("pair.json", false));
    ShaderProgram* first = manager->findShaderProgram("First");
    ShaderProgram* second = manager->findShaderProgram("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getShader(ST_VERTEX), second->getShader(ST_VERTEX));
    EXPECT_NE(first->getShader(ST_PIXEL), second->getShader(ST_PIXEL));
    EXPECT_EQ(second->getId(), first->getId() + 1);
    // An entry that cannot be read is skipped and reported; the others stand.
    EXPECT_EQ(manager->findShaderProgram("Broken"), nullptr);
    EXPECT_TRUE(recorder.contains("ShaderDefine entry [Broken]"));

    // Loading again merges: the same objects, relinked later.
    first->bind();
    ASSERT_TRUE(first->isLinked());
    ASSERT_TRUE(manager->loadFromFile("pair.json", false));
    EXPECT_EQ(manager->findShaderProgram("First"), first);
    EXPECT_FALSE(first->isLinked());
}

TEST_F(ProgramManagerTest, FilesWithoutAGroupOrWithAMarkOnlyAreHandledAsTheFormatSays)
{
    const size_t before = manager->getPrograms().size();
    EXPECT_TRUE(manager->loadFromFile("empty.json", false));
    EXPECT_EQ(manager->getPrograms().size(), before);
    EXPECT_THROW(manager->loadFromFile("mark.json", false), Exception);
    EXPECT_FALSE(manager->loadFromFile("absent.json", false));
    // Nesting deeper than any stack is refused as invalid, not followed.
    EXPECT_THROW(manager->loadFromFile("deep.json", false), Exception);
}

TEST_F(ProgramManagerTest, DefinesNameTheProgramAndTheStageKeys)
{
    ShaderProgram* p =
        manager->createShaderProgramWithDefines("a.vs", "a.ps", {{"B", true}, {"A", true}, {"C", false}});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getName(), "a.vs#a.ps#A#B");
    EXPECT_NE(manager->findShader("a.vs#A#B"), nullptr);
    EXPECT_NE(manager->findShader("a.ps#A#B"), nullptr);
    EXPECT_EQ(manager->findShader("a.vs#A#B")->getMacros().size(), 2u);
    ShaderProgram* again =
        manager->createShaderProgramWithDefines("a.vs", "a.ps", {{"A", true}, {"B", true}});
    EXPECT_NE(again, p);
    EXPECT_EQ(again->getId(), p->getId() + 1);
    EXPECT_EQ(manager->findShaderProgram("a.vs#a.ps#A#B"), p);
    delete again; // never registered, so the caller owns it

    ShaderProgram* plain = manager->createShaderProgramWithDefines("b.vs", "b.ps", {});
    EXPECT_EQ(plain->getName(), "b.vs#b.ps#");
    EXPECT_NE(manager->findShader("b.vs#"), nullptr);
}

TEST_F(ProgramManagerTest, AnUnknownNameIsAnErrorAndNull)
{
    ScopedLogRecorder recorder;
    EXPECT_EQ(manager->findShaderProgram("Nowhere"), nullptr);
    EXPECT_FALSE(recorder.contains("Nowhere"));
    EXPECT_EQ(manager->getShaderProgram("Nowhere"), nullptr);
    EXPECT_TRUE(
        recorder.contains("ShaderProgramManager::getShaderPrograme: no found shaderprograme:[Nowhere]"));
}

TEST_F(ProgramManagerTest, TheWarmUpQueuePreparesListedProgramsAndDropsUnknownNames)
{
    ASSERT_TRUE(manager->loadFromFile("pair.json", false));
    manager->setDelayHandleShaderQueue({"First", "Unknown", "Second"});
    EXPECT_EQ(manager->pendingCount(), 3u);
    manager->delayHandleShaderQueue();
    EXPECT_EQ(manager->pendingCount(), 0u);
    EXPECT_TRUE(manager->findShaderProgram("First")->isLinked());
    EXPECT_TRUE(manager->findShaderProgram("Second")->isLinked());
}

TEST_F(ProgramManagerTest, AChangedHeaderReloadsOnlyShadersThatIncludedIt)
{
    ShaderProgram* textured = manager->getShaderProgram("PlainTexture");
    ShaderProgram* own = manager->createShaderProgram("Own", "a.vs", "a.ps");
    textured->bind();
    own->bind();
    ASSERT_TRUE(textured->isLinked() && own->isLinked());
    manager->onShaderFileChanged("common.glsl", "res/Media/ZelkCore/shader/headers/", false);
    EXPECT_FALSE(textured->isLinked());
    EXPECT_TRUE(own->isLinked());
    // A plain file is matched by its name.
    manager->onShaderFileChanged("a.vs", "anywhere/", false);
    EXPECT_FALSE(own->isLinked());
}

} // namespace
} // namespace ZELK

namespace ZELK {
namespace {

TEST_F(ProgramManagerTest, AShaderFileChangedOnDiskIsRebuiltAtTheNextFrames)
{
    ResourceMonitor::create();
    // The watched tree is the folder above the resource path: the scratch folder, a location.
    root->setRootPath(String((scratch.path() + "/res/").c_str()));
    manager->setStartMonitorShader();
    ShaderProgram* own = manager->createShaderProgram("Own", "a.vs", "a.ps");
    own->bind();
    ASSERT_TRUE(own->isLinked());
    std::ofstream(scratch.path() + "/a.vs", std::ios::trunc) // saved in place
        << "#version 330\nin vec3 inPosition;\nvoid main() { gl_Position = vec4(inPosition, 0.5); }\n";
    for (int frame = 0; frame < 500 && own->isLinked(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ResourceMonitor::Instance()->dispatchEvents();
    }
    EXPECT_FALSE(own->isLinked());
    EXPECT_TRUE(own->prepare()); // the new source compiles and links
    ResourceMonitor::destroy();
}

} // namespace
} // namespace ZELK
