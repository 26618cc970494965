#include <GL/glew.h>
#include <gtest/gtest.h>

#include <functional>

#include "LogCaptureSink.h"
#include "Render/GPUBuffer.h"
#include "Render/ShaderProgram.h"
#include "Render/ShaderProgramManager.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Scene/CameraMain.h"
#include "Scene/QueryObject.h"
#include "Scene/SceneNode.h"
#include "TessFrameTest.h"
#include "Tessolator/TessBaseRenderer.h"
#include "Tessolator/TessManager.h"
#include "Tessolator/TessObject.h"

namespace ZELK {
namespace {

size_t countMessages(testing::ScopedLogRecorder& log, const std::string& text)
{
    size_t n = 0;
    for (const auto& m : log.messages())
        n += m.message.find(text) != std::string::npos;
    return n;
}

// The tessellation manager over a real renderer, with the default white texture.
class TessManagerTest : public testing::TessFrameTest
{
protected:
    void SetUp() override
    {
        TessFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        white = TextureManager::Instance()->getDefaultWhite();
    }

public:
    // A tessellated section of one quad, uploaded.
    TessRenderable* section(int32_t level, int32_t kind)
    {
        TessRenderable* r = tess->createTessRenderable(white, kind, 0);
        r->level = level;
        r->beginPolygon();
        r->quadCount = 1;
        r->endPolygon();
        return r;
    }

protected:
    Texture* white = nullptr;
    testing::ScopedLogRecorder log;
};

TEST_F(TessManagerTest, BuildsTheQueueTableOnceWithItsEmptySlots)
{
    TessRenderQueue* first = tess->getTessQueue(1, 2);
    ASSERT_NE(first, nullptr);
    tess->initialize();
    EXPECT_EQ(tess->getTessQueue(1, 2), first);
    EXPECT_EQ(first->getIndex(), 17);
    ASSERT_NE(first->getProgram(), nullptr);
    EXPECT_EQ(first->getProgram()->getName(), "Tess_UV_Anim_middle");
    EXPECT_TRUE(tess->getTessQueue(2, 12)->isDepthOnly());
    for (int32_t level = 0; level < 3; ++level) {
        EXPECT_EQ(tess->getTessQueue(level, 14), nullptr);
        EXPECT_EQ(tess->getWaterQueue(level, 2), nullptr);
        for (int32_t kind = 0; kind < 14; ++kind)
            EXPECT_NE(tess->getTessQueue(level, kind), nullptr) << level << " " << kind;
    }
    for (int32_t i : {3, 4})
        EXPECT_EQ(tess->getItemQueue(i), nullptr);
    for (int32_t i : {2, 5, 6})
        EXPECT_EQ(tess->getSkinedQueue(i), nullptr);
    for (int32_t i : {0, 1, 3, 4, 7})
        EXPECT_NE(tess->getSkinedQueue(i), nullptr);
    for (const char* family : {"enchantItem", "enchantSkined", "widget", "gizmo", "secondGizmo",
                               "pureColorBlock", "gizmoTransform"})
        EXPECT_NE(tess->getQueueByName(family, 0), nullptr) << family;
    EXPECT_NE(tess->getPictureFactory(), nullptr);
}

TEST_F(TessManagerTest, QueueStatesFollowTheirKinds)
{
    // Kind 6: depth first with colour writes off, then blended over it without depth writes.
    TessRenderQueue* glass = tess->getTessQueue(0, 6);
    EXPECT_EQ(glass->getBlendDesc(false)->colorWriteMask, 0);
    EXPECT_TRUE(glass->getBlendDesc(true)->blendEnable);
    EXPECT_FALSE(glass->getDepthStencilDesc(true)->writeDepth);
    EXPECT_EQ(glass->getSamplerDesc(0)->addrUMode, SamplerState::AM_BORDER);
    glass->selectSecondaryStates(true);
    EXPECT_TRUE(glass->isSecondarySelected());
    // Kind 12 has a secondary blend but no secondary depth: it keeps its primary pair.
    TessRenderQueue* depth = tess->getTessQueue(0, 12);
    depth->selectSecondaryStates(true);
    EXPECT_FALSE(depth->isSecondarySelected());
    EXPECT_EQ(depth->getSamplerDesc(1), nullptr);
    // Kinds 5 and 11 have one auxiliary sampler, the others two.
    EXPECT_EQ(tess->getTessQueue(0, 5)->getSamplerDesc(2), nullptr);
    EXPECT_NE(tess->getTessQueue(0, 0)->getSamplerDesc(2), nullptr);
    EXPECT_FALSE(tess->getStandardQueue(4)->getDepthStencilDesc(false)->depthEnable);
    EXPECT_FLOAT_EQ(tess->getStandardQueue(0)->getRasterizerDesc()->depthBias, -1.0f);
    EXPECT_FLOAT_EQ(tess->getLineQueue(3)->getRasterizerDesc()->depthBias, -100.0f);
    EXPECT_FLOAT_EQ(tess->getLineQueue(2)->getRasterizerDesc()->lineWidth, 4.0f);
    EXPECT_EQ(tess->getWaterQueue(1, 0)->getRasterizerDesc()->cullMode, RasterizerDesc::CULL_BACK);
    EXPECT_EQ(tess->getWaterQueue(1, 1)->getSurfaceKind(), 1);
}

TEST_F(TessManagerTest, VertexLayoutsAndSharedIndexLists)
{
    EXPECT_TRUE(tess->getVertexLayout(0).empty());
    EXPECT_EQ(tess->getVertexLayout(1).size(), 6u);
    EXPECT_EQ(tess->getVertexLayout(8).size(), 4u);
    EXPECT_EQ(tess->getVertexLayout(16).size(), 1u);
    EXPECT_EQ(TessManager::quadTriangleIndices(1), (std::vector<uint16_t>{0, 2, 1, 0, 3, 2}));
    EXPECT_EQ(TessManager::quadLineIndices(2),
              (std::vector<uint16_t>{0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4}));
    EXPECT_EQ(TessManager::fanIndices(2), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(TessManager::quadTriangleIndices(2048).size(), 12288u);
    ASSERT_NE(tess->getQuadIndexBuffer(), nullptr);
    EXPECT_EQ(tess->getQuadIndexBuffer()->getSize(), 12288u * 2);
    EXPECT_EQ(tess->getLineIndexBuffer()->getSize(), 16384u * 2);
    EXPECT_EQ(tess->getFanIndexBuffer()->getSize(), 384u * 2);
    EXPECT_EQ(TessManager::buildShaderName("Tess_Water", 2), "Tess_Water_high");
    EXPECT_EQ(TessManager::buildShaderName("Tess_Water", 3), "");

    // Below version 3 the block layout loses its texture-index element.
    Singleton<TessManager>::destroy();
    root->render.glesVersion = 2;
    tess = TessManager::create();
    tess->initialize();
    EXPECT_EQ(tess->getVertexLayout(1).size(), 5u);
}

TEST_F(TessManagerTest, PoolsRegisterKeepTheirIndexBufferAndRecycle)
{
    TessRenderable* a = tess->createTessRenderable(white, 3, 1);
    EXPECT_EQ(a->capacity, 2048);
    EXPECT_EQ(a->kind, 3);
    EXPECT_EQ(a->flag, 1);
    EXPECT_EQ(a->indexBuffer, tess->getQuadIndexBuffer());
    tess->setLineMode(TessManager::LM_TESS, true);
    TessRenderable* lines = tess->createTessRenderable(white, 0, 0);
    tess->setLineMode(TessManager::LM_TESS, false);
    EXPECT_EQ(lines->indexBuffer, tess->getLineIndexBuffer());
    EXPECT_EQ(tess->pool<TessRenderable>().size(), 2u);
    EXPECT_EQ(tess->createStandardRenderable(white, 2)->capacity, 256);
    EXPECT_EQ(tess->createSkinedRenderable(7, 5)->capacity, 1024);
    EXPECT_EQ(tess->createItemRenderMesh()->capacity, 4096);
    EXPECT_EQ(tess->createLineRenderable(2)->capacity, 1024);
    EXPECT_EQ(tess->createLineRenderable(2)->indexBuffer, nullptr);

    tess->destroyTessRenderable(a, false);
    EXPECT_EQ(tess->pool<TessRenderable>().count(a), 0u);
    tess->destroyTessRenderable(nullptr, false);
    EXPECT_EQ(tess->pool<TessRenderable>().size(), 1u);

    WaterRenderable* water = tess->createWaterRenderable(1, 0);
    PureColorBlockRenderable* far = tess->createPureColorBlockRenderable();
    tess->destroy();
    EXPECT_TRUE(tess->pool<TessRenderable>().empty());
    EXPECT_TRUE(tess->pool<LineRenderable>().empty());
    EXPECT_TRUE(tess->pool<SkinedRenderable>().empty());
    // Water and far sections belong to the client, which destroys them.
    EXPECT_EQ(tess->pool<WaterRenderable>().size(), 1u);
    EXPECT_EQ(tess->pool<PureColorBlockRenderable>().size(), 1u);
    tess->destroyWaterRenderable(water, false);
    tess->destroyPureColorBlockRenderable(far, false);
    tess->destroy(); // not initialised: nothing happens
}

struct PassCase
{
    const char* name;
    std::function<void(TessManagerTest&, TessManager&)> queue;
    int32_t draws[3];
};

TEST_F(TessManagerTest, EachQueueDrawsInItsPassAndTheThirdEmptiesThem)
{
    const PassCase cases[] = {
        {"solid kind 0",
         [](TessManagerTest& t, TessManager& m) { m.addTessRenderable(t.section(0, 0)); },
         {1, 0, 0}},
        {"glass kind 6 twice",
         [](TessManagerTest& t, TessManager& m) { m.addTessRenderable(t.section(1, 6)); },
         {0, 2, 0}},
        {"additive kind 10 twice",
         [](TessManagerTest& t, TessManager& m) { m.addTessRenderable(t.section(2, 10)); },
         {0, 2, 0}},
        {"depth kind 12 never",
         [](TessManagerTest& t, TessManager& m) { m.addTessRenderable(t.section(1, 12)); },
         {0, 0, 0}},
        {"font 0 last",
         [](TessManagerTest&, TessManager& m) {
             FontRenderable* f = m.createFontRenderable();
             f->setGlyphTexture(TextureManager::Instance()->getDefaultWhite(), 0, 0);
             f->beginPolygon();
             f->quadCount = 2;
             f->endPolygon();
             m.addFontRenderable(f);
         },
         {0, 0, 1}},
    };
    for (const PassCase& c : cases) {
        c.queue(*this, *tess);
        const int32_t draws[3] = {drawsOf([&] { tess->endRender1(nullptr, true); }), drawsOf([&] {
                                      tess->renderBetween(nullptr, true);
                                      tess->endRender2(nullptr);
                                  }),
                                  drawsOf([&] { tess->endRender3(nullptr); })};
        EXPECT_EQ(draws[0], c.draws[0]) << c.name;
        EXPECT_EQ(draws[1], c.draws[1]) << c.name;
        EXPECT_EQ(draws[2], c.draws[2]) << c.name;
        EXPECT_EQ(tess->getTessQueue(0, 0)->size() + tess->getTessQueue(1, 6)->size() +
                      tess->getTessQueue(1, 12)->size() + tess->getFontQueue(0)->size(),
                  0u)
            << c.name;
    }
    // The depth queue is the shadow map's.
    tess->addTessDepthRenderable(section(1, 0));
    EXPECT_EQ(drawsOf([&] { tess->renderDepthMap(nullptr); }), 1);
}

TEST_F(TessManagerTest, DisabledManagerDrawsNothingAndStillEmptiesTheQueues)
{
    tess->addTessRenderable(section(0, 1));
    tess->setEnabled(false);
    EXPECT_EQ(drawsOf([&] { tess->endRender1(nullptr, true); }), 0);
    EXPECT_EQ(tess->getTessQueue(0, 1)->size(), 0u);
}

TEST_F(TessManagerTest, TheSceneRendererRunsThePassesBackToBack)
{
    tess->addTessRenderable(section(0, 0));
    tess->addTessRenderable(section(0, 6));
    TessBaseRenderer* renderer = tess->getTessBaseRenderer();
    EXPECT_EQ(tess->getTessBaseRenderer(), renderer);
    EXPECT_EQ(drawsOf([&] { renderer->render(); }), 3);
    EXPECT_EQ(tess->getTessQueue(0, 6)->size(), 0u);
    Material* material = renderer->getMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getName(), "TessBaseRenderer");
    material->release();

    // The occlusion queries of the point before translucent objects draw between the passes.
    QueryObjectManager* queries = QueryObjectManager::create();
    queries->setup();
    SceneNode node;
    QueryObject* query = queries->createQueryObject("probe");
    query->init(QueryObject::PK_TRIANGLE_LIST, 1.0f);
    for (float x : {-1.0f, 1.0f, 1.0f})
        query->addPosition(x, x == 1.0f ? 1.0f : -1.0f, 0);
    query->addIndex(0);
    query->addIndex(1);
    query->addIndex(2);
    query->createGPUBuffers();
    query->setViewProjection(&Matrix4::IDENTITY);
    query->setSceneNode(&node);
    query->setRenderMask(QueryObject::RM_BEFORE_TRANSLUCENT);
    EXPECT_EQ(drawsOf([&] { renderer->render(); }), 1);
    QueryObjectManager::destroy();
}

TEST_F(TessManagerTest, AddsWithoutAQueueAreDroppedWithALogLine)
{
    TessRenderable* r = tess->createTessRenderable(white, 14, 0);
    tess->addTessRenderable(r);
    r->kind = 2;
    r->level = 3;
    tess->addTessRenderable(r);
    WaterRenderable* water = tess->createWaterRenderable(2, 0);
    tess->addWaterRenderable(water);
    EXPECT_EQ(countMessages(log, "selects no queue; dropped"), 3u);
    tess->destroyWaterRenderable(water, false);
}

TEST_F(TessManagerTest, BatchStatisticsCountDrawsPerKindWhileRecording)
{
    root->render.batchStatisticsRecording = true;
    for (int i = 0; i < 2; ++i)
        tess->addTessRenderable(section(0, 3));
    tess->getTessQueue(0, 3)->getRenderables()[1]->quadCount = 0;
    tess->endRender1(nullptr, false);
    const auto& info = tess->getBatchInfo().at(3);
    EXPECT_EQ(info.count, 2);
    EXPECT_EQ(info.totalQuads, 1);
    EXPECT_EQ(info.maxQuads, 1);
    EXPECT_EQ(info.minQuads, 0);
    tess->endRender2(nullptr);
    tess->endRender3(nullptr);
    EXPECT_TRUE(tess->getBatchInfo().empty());
    EXPECT_EQ(tess->getPreviousBatchInfo().at(3).count, 2);
}

TEST_F(TessManagerTest, UVClockCountsWholePeriods)
{
    tess->tick(0.1f);
    EXPECT_EQ(tess->getUVFrameCounter(), 0);
    tess->tick(0.25f);
    EXPECT_EQ(tess->getUVFrameCounter(), 3);
    EXPECT_NEAR(tess->getUVTimeAccumulator(), 0.05f, 1e-5f);
}

TEST_F(TessManagerTest, AnimatedSectionsStepTheirUVsAndColoursWithTheClock)
{
    // A strip of 20 square frames stacked in one texture, 4 wide and 80 high.
    std::vector<uint8_t> texels(4 * 80 * 4, 255);
    Texture* strip =
        TextureManager::Instance()->createManual("strip", Texture::TEX_TYPE_2D, PF_RGBA8_UNORM, 0x24, 4, 80,
                                                 1, 1, texels.data(), uint32_t(texels.size()));
    ASSERT_NE(strip, nullptr);
    TessRenderable* flowing = section(0, 2);
    flowing->setTexture(strip, 2);
    float uv[4];
    struct Case
    {
        int32_t frame;
        float row;
    } cases[] = {{0, 0}, {7, 1}, {20, 19 - 20}, {45, 11}};
    for (const Case& c : cases) {
        flowing->uvAnimation(c.frame, uv);
        EXPECT_FLOAT_EQ(uv[1], 0.05f) << c.frame;
        EXPECT_FLOAT_EQ(uv[3], c.row) << c.frame;
    }
    TessRenderable bare(0);
    bare.uvAnimation(3, uv);
    EXPECT_EQ(std::vector<float>(uv, uv + 4), std::vector<float>(4, 0.0f)) << "no texture, no animation";

    TessRenderable* glowing = section(0, 13);
    glowing->colourList = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    tess->tick(0.45f); // four whole periods of the UV clock
    ASSERT_EQ(tess->getUVFrameCounter(), 4);
    tess->addTessRenderable(flowing);
    tess->addTessRenderable(glowing);
    TessRenderQueue* uvQueue = tess->getTessQueue(0, 2);
    TessRenderQueue* colourQueue = tess->getTessQueue(0, 13);
    EXPECT_TRUE(uvQueue->isUVAnimGroup());
    EXPECT_TRUE(colourQueue->isFrameColorGroup());
    EXPECT_FALSE(colourQueue->isUVAnimGroup());
    uvQueue->render(false, nullptr);
    colourQueue->render(false, nullptr);
    flowing->uvAnimation(4, uv);
    EXPECT_EQ(std::vector<float>(uvQueue->getUVTime(), uvQueue->getUVTime() + 4),
              std::vector<float>(uv, uv + 4));
    EXPECT_EQ(std::vector<float>(colourQueue->getFrameColor(), colourQueue->getFrameColor() + 4),
              (std::vector<float>{0, 1, 0, 1}))
        << "frame 4 of a list of three";
    flowing->setTexture(white, 2);
    TextureManager::Instance()->releaseTexture(strip);
}

TEST_F(TessManagerTest, AWaterNormalTextureThatFailsIsNeverHandedOut)
{
    EXPECT_EQ(tess->getWaterNormalTexture(), nullptr);
    EXPECT_EQ(tess->getWaterNormalTexture(), nullptr);
    EXPECT_EQ(countMessages(log, "get water_normal.png WaterNormalTexture failed !!"), 1u);
    EXPECT_EQ(TextureManager::Instance()->getByName("water_normal.png"), nullptr);
}

TEST_F(TessManagerTest, AQueueWithoutProgramSkipsItsDrawsAndSaysSoOnce)
{
    TessRenderQueue queue(99);
    queue.setProgram(nullptr, 0, false);
    queue.setRenderInput(tess->getVertexLayout(1));
    TessRenderable* r = section(0, 0);
    queue.add(r);
    EXPECT_EQ(drawsOf([&] {
                  queue.render(false, nullptr);
                  queue.render(false, nullptr);
              }),
              0);
    EXPECT_EQ(countMessages(log, "tessellation queue 99 has no shader program"), 1u);
}

} // namespace
} // namespace ZELK

namespace ZELK {
namespace {

TEST_F(TessManagerTest, SkyAndSunDrawBehindTheScene)
{
    CameraMain* camera = scene->getMainCamera();
    camera->setPosition({0, 0, 10});
    camera->setTarget({0, 0, 0});
    camera->update();
    Camera::setActive(camera);
    SceneNode node;

    TessObject_Sky* sky = tess->createSky();
    const float blue[4] = {0, 0, 0.5f, 1};
    std::copy(blue, blue + 4, sky->ambient);
    sky->beginPolygon();
    sky->addQuad({-100, -100, -50}, {100, -100, -50}, {100, 100, -50}, {-100, 100, -50});
    sky->endPolygon();
    sky->setSceneNode(&node);
    EXPECT_EQ(sky->getBounds().getMinimum(), Vector3(-100, -100, -50));

    TessObject_Sun* sun = tess->createSun();
    sun->setTexture("DefaultWhite4x4");
    sun->beginPolygon();
    sun->addQuad({-10, -10, -40}, {10, -10, -40}, {10, 10, -40}, {-10, 10, -40});
    const float t[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    sun->setQuadTexCoords(t[0], t[1], t[2], t[3]);
    sun->endPolygon();
    sun->setSceneNode(&node);

    glBindFramebuffer(GL_FRAMEBUFFER, gl.frameBuffer());
    renderer->setViewport(renderer->getMainViewport());
    renderer->clear(ClearColour{0, 0, 0, 1, 1}, true, true, false);
    tess->endRender1(nullptr, true);
    quad(colourMaterial("scene", {1, 0, 0, 1}), -1, -1, 0, 1)->render(renderer);

    EXPECT_EQ(pixel(56, 32), (std::array<uint8_t, 4>{0, 0, 128, 255}));
    EXPECT_EQ(pixel(40, 32)[0], 255);
    EXPECT_EQ(pixel(40, 32)[1], 255);
    EXPECT_EQ(pixel(8, 32), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(24, 32), (std::array<uint8_t, 4>{255, 0, 0, 255}));

    tess->destroyBeforeObject(sun);
    EXPECT_EQ(tess->getBeforeObjects().size(), 1u);
    tess->destroyBeforeObject(sun); // not there any more: nothing happens
}

TEST_F(TessManagerTest, TheStandardProgramHasTheSamplerThePictureFactorySets)
{
    // The factory binds unit 0 by this name; a program without it would leave the unit unset.
    ShaderProgram* standard = ShaderProgramManager::getSingletonPtr()->findShaderProgram("mcStandard");
    ASSERT_NE(standard, nullptr);
    ASSERT_TRUE(standard->prepare());
    EXPECT_TRUE(standard->hasUniform("texSampler_texture"));
}

TEST_F(TessManagerTest, SkyQuadsGrowInStepsAndKeepTheirStates)
{
    TessObject_Skybox* box = tess->createSkybox();
    EXPECT_TRUE(box->depthTest);
    box->beginPolygon();
    for (int i = 0; i < 129; ++i)
        box->addQuad({float(i), 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    EXPECT_EQ(box->getQuadCapacity(), 256u);
    EXPECT_FLOAT_EQ(box->vertexWords()[127 * 12], 127.0f);
    EXPECT_FLOAT_EQ(box->vertexWords()[128 * 12], 128.0f);

    TessObject_Sun* sun = tess->createSun();
    const BlendDesc& additive = sun->material()->getBlendState()->getDesc();
    EXPECT_EQ(additive.dstBlend, BlendDesc::BF_ONE);
    sun->setAlphaBlend(false);
    const BlendDesc& off = sun->material()->getBlendState()->getDesc();
    EXPECT_FALSE(off.blendEnable);
    EXPECT_EQ(off.srcBlend, BlendDesc::BF_ONE);
    EXPECT_EQ(off.dstBlend, BlendDesc::BF_ZERO);
}

} // namespace
} // namespace ZELK
