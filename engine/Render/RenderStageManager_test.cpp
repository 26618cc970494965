#include <GL/glew.h>

#include "FrameTestFixture.h"
#include "LogCaptureSink.h"
#include "Object/Root.h"
#include "Render/RenderStage.h"
#include "Render/ShaderProgram.h"
#include "Render/ShaderProgramManager.h"

namespace ZELK {
namespace {

using testing::FrameTest;
using testing::ScopedLogRecorder;

const char* const kColourVS = "#version 330\nin vec3 inPosition;\nuniform mat4 matWVP;\n"
                              "void main() { gl_Position = matWVP * vec4(inPosition, 1.0); }\n";
const char* const kColourPS = "#version 330\nuniform vec4 color;\nout vec4 fragColor;\n"
                              "void main() { fragColor = color; }\n";

class FrameRenderTest : public FrameTest
{
protected:
    // A colour material whose program is made now, so its id (and sort key) is the highest yet.
    Material* laterMaterial(const std::string& name, std::array<float, 4> colour)
    {
        ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr();
        EXPECT_TRUE(programs->addShaderProgramFromSource(name + "Program", kColourVS, kColourPS));
        Material* m = colourMaterial(name, colour);
        EXPECT_TRUE(m->setShaderProgram(name + "Program", true));
        m->updateSortKey();
        return m;
    }

    static void depthOff(Material* m)
    {
        DepthStencilDesc d = m->getDepthState()->getDesc();
        d.depthEnable = false;
        d.writeDepth = false;
        m->setDepthState(d);
    }

    GLint boundFrameBuffer()
    {
        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        return bound;
    }
};

TEST_F(FrameRenderTest, AFrameDrawsTheQueuesIntoTheSceneColourAndCopiesItIntoTheHostFrameBuffer)
{
    Material* red = colourMaterial("red", {1, 0, 0, 1});
    Material* green = colourMaterial("green", {0, 1, 0, 1});
    depthOff(red);
    depthOff(green);
    // Queued near first: the "Scene" queue draws far to near, so green (near) ends on top.
    Renderable* nearQuad = quad(green, -0.5f, -1, 1, 1);
    nearQuad->sortDepth = 1;
    Renderable* farQuad = quad(red, -1, -1, 0.5f, 1);
    farQuad->sortDepth = 10;
    queue("Scene")->addRenderable(nearQuad);
    queue("Scene")->addRenderable(farQuad);

    // Another framebuffer is bound when the frame starts; the host's is bound when it ends.
    GLuint other = 0;
    glGenFramebuffers(1, &other);
    glBindFramebuffer(GL_FRAMEBUFFER, other);
    ASSERT_TRUE(renderer->renderScene());
    EXPECT_EQ(boundFrameBuffer(), GLint(gl.frameBuffer()));
    glDeleteFramebuffers(1, &other);

    const auto left = pixel(4, 32), middle = pixel(32, 32), right = pixel(60, 32);
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[1], 0);
    EXPECT_EQ(middle[0], 0);
    EXPECT_EQ(middle[1], 255);
    EXPECT_EQ(right[1], 255);
    EXPECT_TRUE(queue("Scene")->getRenderables().empty());
}

TEST_F(FrameRenderTest, SortedQueuesDrawInMaterialSortKeyOrder)
{
    Material* low = colourMaterial("low", {0, 0, 1, 1});
    Material* high = laterMaterial("high", {1, 1, 0, 1});
    depthOff(low);
    depthOff(high);
    ASSERT_LT(low->getSortKey(), high->getSortKey());
    // Queued high first: sorting draws it last, so its colour covers the overlap.
    queue("PartModel")->addRenderable(quad(high, -1, -1, 1, 1));
    queue("PartModel")->addRenderable(quad(low, -1, -1, 1, 1));
    renderer->renderScene();
    const auto p = pixel(32, 32);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[2], 0);
}

} // namespace
} // namespace ZELK

namespace ZELK {
namespace {

using testing::FrameTest;
using testing::ScopedLogRecorder;

TEST_F(FrameTest, TheStageListHasItsFixedOrderIdsAndStartStates)
{
    const char* names[] = {"BakeRenderStage",    "LDRSceneColorRenderStage", "DeferredSceneColorRenderStage",
                           "SceneUIRenderStage", "BloomBlockRenderStage",    "PostProcessRenderStage",
                           "UIRenderStage",      "EditorRenderStage",        "CopyToBackBufferRenderStage"};
    const int32_t ids[] = {1, 2, 3, 6, 4, 5, 6, 7, 9};
    const bool enabled[] = {false, true, false, true, true, true, true, true, true};
    const auto& list = stages->getStages();
    ASSERT_EQ(list.size(), 9u);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->getName(), names[i]);
        EXPECT_EQ(list[i]->getId(), ids[i]);
        EXPECT_EQ(list[i]->isEnabled(), enabled[i]) << names[i];
    }
    EXPECT_EQ(stages->getRenderStageByID(6)->getName(), "SceneUIRenderStage");
    EXPECT_EQ(stages->getRenderStageByID(8), nullptr);
}

TEST_F(FrameTest, TheDeferredSwitchExchangesTheSceneColourStages)
{
    RenderStage* forward = stages->getRenderStageByID(2);
    RenderStage* deferred = stages->getRenderStageByID(3);
    stages->setDeferred(true);
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_TRUE(deferred->isEnabled());
    ASSERT_NE(RenderTargetManager::Instance()->getRenderTargetByID(RTI_GBuffer), nullptr);
    EXPECT_EQ(RenderTargetManager::Instance()->getRenderTargetByID(RTI_GBuffer)->getColourCount(), 2u);
    stages->setDeferred(false);
    EXPECT_TRUE(forward->isEnabled());
    EXPECT_FALSE(deferred->isEnabled());
}

// A stage whose set-up fails until it is told otherwise.
class FlakyStage : public RenderStage
{
public:
    FlakyStage() : RenderStage(42) {}
    void render() override {}
    bool initialize() override
    {
        ++attempts;
        return succeed;
    }
    void destroy() override {}
    bool succeed = false;
    int attempts = 0;
};

TEST(RenderStageTest, AStageThatFailsToInitialiseStaysOffAndRetriesWhenEnabledAgain)
{
    FlakyStage stage;
    ScopedLogRecorder recorder;
    stage.setEnable(true);
    EXPECT_FALSE(stage.isEnabled());
    EXPECT_TRUE(recorder.contains("CHECK_ERROR('initialize()') at line"));
    EXPECT_TRUE(recorder.contains("in ZELK::RenderStage::setEnable"));
    stage.succeed = true;
    stage.setEnable(true);
    EXPECT_TRUE(stage.isEnabled());
    stage.setEnable(true);
    EXPECT_EQ(stage.attempts, 2) << "enabling an enabled stage does nothing";
}

TEST_F(FrameTest, TheUiAndEditorQueuesAreDrawnOverTheScene)
{
    Material* blue = colourMaterial("blue", {0, 0, 1, 1});
    Material* white = colourMaterial("white", {1, 1, 1, 1});
    queue("Scene")->addRenderable(quad(blue, -1, -1, 1, 1));
    queue("UI")->addRenderable(quad(white, 0, 0, 1, 1));       // the upper right quarter
    queue("Editor")->addRenderable(quad(white, -1, -1, 1, 1)); // all of its 16 x 16 corner viewport
    renderer->renderScene();
    EXPECT_EQ(pixel(48, 48)[0], 255) << "UI";
    EXPECT_EQ(pixel(20, 20)[0], 0) << "scene";
    EXPECT_EQ(pixel(20, 20)[2], 255);
    EXPECT_EQ(pixel(8, 8)[0], 255) << "editor overlay in its square viewport";
    EXPECT_TRUE(queue("UI")->getRenderables().empty());
}

// A client that draws the scene colour itself.
class ClientScene : public DirectClientScene
{
public:
    void* prepareRender(Root*) override { return this; }
    void render(void* prepared) override
    {
        rendered = prepared == this;
        RenderTargetManager::Instance()->beginRenderTarget(RTI_LDRSceneColorMap, true,
                                                           ColourValue{0, 1, 0, 1}, true, 1.0f, false, 0);
    }
    bool rendered = false;
};

TEST_F(FrameTest, ADirectClientSceneReplacesTheSceneStages)
{
    ClientScene client;
    scene->setDirectClientScene(&client);
    root->render.directClientRender = true;
    Material* red = colourMaterial("red", {1, 0, 0, 1});
    queue("Scene")->addRenderable(quad(red, -1, -1, 1, 1));
    renderer->renderScene();
    EXPECT_TRUE(client.rendered);
    EXPECT_EQ(pixel(32, 32)[1], 255);
    EXPECT_EQ(pixel(32, 32)[0], 0) << "the engine's scene queues are not drawn";
    scene->setDirectClientScene(nullptr);
}

} // namespace
} // namespace ZELK
