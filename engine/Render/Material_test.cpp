#include "Render/Material.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GLCallHook.h"
#include "Image/Image.h"
#include "LogCaptureSink.h"
#include "Object/Root.h"
#include "Render/ShaderProgramManager.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "RenderTestFixture.h"

namespace ZELK {
namespace {

using testing::GLCallLog;
using testing::RenderTest;
using testing::ScopedLogRecorder;

class MaterialTest : public RenderTest
{
protected:
    void TearDown() override
    {
        for (Material* m : held)
            m->release();
        held.clear();
        RenderTest::TearDown();
    }

    Material* make(const std::string& name, const char* program = "PlainColor")
    {
        Material* m = new Material(name);
        m->addRef();
        held.push_back(m);
        if (program)
            EXPECT_TRUE(m->setShaderProgram(program, false));
        return m;
    }

    Texture* white()
    {
        return static_cast<Texture*>(TextureManager::Instance()->getByName("DefaultWhite4x4"));
    }
    Texture* black()
    {
        return static_cast<Texture*>(TextureManager::Instance()->getByName("DefaultBlack4x4"));
    }

    static size_t firstIndex(const std::vector<std::string>& calls, const std::string& prefix)
    {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].rfind(prefix, 0) == 0)
                return i;
        return calls.size();
    }

    std::vector<Material*> held;
};

TEST_F(MaterialTest, ActiveMakesProgramUniformsStatesAndTexturesCurrentInThatOrder)
{
    Material* m = make("ordered", "PlainTexture");
    static const float colour[4] = {1, 1, 1, 1};
    m->beginShaderParams(2);
    m->addShaderParam("color", SPT_VEC4, colour, 1, sizeof colour);
    m->addShaderParam("texSampler", SPT_SAMPLER, &colour[0], 1, 0);
    DepthStencilDesc depth;
    depth.depthFunc = RenderState::CF_LESS_EQUAL;
    m->setDepthState(depth);
    RasterizerDesc raster;
    raster.frontFaceCCW = true;
    m->setRasterizerState(raster);
    BlendDesc blend;
    blend.blendEnable = true;
    blend.srcBlend = BlendDesc::BF_SRC_ALPHA;
    blend.dstBlend = BlendDesc::BF_INV_SRC_ALPHA;
    m->setBlendState(blend);
    m->setTexture(0, white());
    renderer->setTexture(0, black());
    renderer->resetDefaultStates();
    ShaderProgram::resetCurrent();

    GLCallLog log;
    ASSERT_TRUE(m->active());
    const auto& calls = log.calls();
    const size_t program = firstIndex(calls, "glUseProgram"), uniform = firstIndex(calls, "glUniform"),
                 depthCall = firstIndex(calls, "glDepthFunc"), rasterCall = firstIndex(calls, "glFrontFace"),
                 blendCall = firstIndex(calls, "glBlendFunc"), texture = firstIndex(calls, "glBindTexture");
    ASSERT_LT(texture, calls.size()) << log.text();
    EXPECT_LT(program, uniform) << log.text();
    EXPECT_LT(uniform, depthCall) << log.text();
    EXPECT_LT(depthCall, rasterCall) << log.text();
    EXPECT_LT(rasterCall, blendCall) << log.text();
    EXPECT_LT(blendCall, texture) << log.text();
    EXPECT_EQ(Material::getCurrent(), m);
}

TEST_F(MaterialTest, TheCurrentMaterialHoldsOneReferenceWhateverHowOftenItIsMadeCurrent)
{
    Material* a = make("a");
    Material* b = make("b");
    a->active();
    a->active();
    EXPECT_EQ(a->getRefCount(), 2);
    b->active();
    EXPECT_EQ(a->getRefCount(), 1);
    EXPECT_EQ(b->getRefCount(), 2);
}

TEST_F(MaterialTest, BindingTheTextureAlreadyInAUnitChangesNothing)
{
    Material* m = make("unit");
    Texture* texture = white();
    const int32_t uses = texture->getRefCount();
    m->setTexture(0, texture);
    EXPECT_EQ(texture->getRefCount(), uses + 1);
    const auto sampler = texture->getSamplerState();
    m->setSamplerState(0, SamplerState::SamplerDesc());
    m->setTexture(0, texture);
    EXPECT_EQ(texture->getRefCount(), uses + 1);
    EXPECT_EQ(texture->getSamplerState(), sampler) << "no sampler handed over again";
    m->clearTexture(0);
    EXPECT_EQ(texture->getRefCount(), uses);
}

TEST_F(MaterialTest, ATextureBoundWhileDownloadingIsLoadedAtTheFirstActivationAfterItsDownload)
{
    Image picture(nullptr, 4, 4, 1, PF_RGBA8_UNORM, 1, 1);
    ASSERT_TRUE(picture.saveToFile(scratch / "late.png", IF_PNG, 0));
    useScratchFolder();
    Material* m = make("late", "PlainTexture");
    Texture* texture = TextureManager::Instance()->createTexture("late.png", Material::kTextureUsage);
    texture->setLoadState(Resource::LOADSTATE_DOWNLOADING); // its file is still on its way
    m->setTexture(0, texture);
    ASSERT_TRUE(m->active());
    EXPECT_EQ(texture->getLoadState(), uint32_t(Resource::LOADSTATE_DOWNLOADING));

    texture->onDownloaded(true);
    ASSERT_TRUE(m->active());
    EXPECT_TRUE(texture->isLoaded());
    EXPECT_EQ(texture->getWidth(), 4u);

    // A clone made while waiting waits too; replacing the texture drops the wait.
    Texture* other = TextureManager::Instance()->createTexture("other.png", Material::kTextureUsage);
    other->setLoadState(Resource::LOADSTATE_DOWNLOADING);
    m->setTexture(1, other);
    Material* copy = m->clone("late copy");
    held.push_back(copy);
    m->setTexture(1, white());
    other->onDownloaded(false);
    ASSERT_TRUE(m->active());
    ASSERT_TRUE(copy->active());
    EXPECT_FALSE(other->isLoaded()); // its download failed: nothing to load
}

TEST_F(MaterialTest, ASharedTextureTakesTheSamplerOfWhicheverMaterialIsMadeCurrent)
{
    Material* linear = make("linear");
    Material* point = make("point");
    SamplerState::SamplerDesc desc;
    desc.minFilter = desc.magFilter = SamplerState::FO_POINT;
    point->setSamplerState(0, desc);
    linear->setTexture(0, white());
    point->setTexture(0, white());
    EXPECT_TRUE(point->checkTextureSamplerState()) << "the last binder's sampler is in place";
    EXPECT_FALSE(linear->checkTextureSamplerState());
    EXPECT_EQ(white()->getSamplerState()->getDesc().minFilter, SamplerState::FO_LINEAR);
    EXPECT_TRUE(linear->checkTextureSamplerState());
    EXPECT_FALSE(point->checkTextureSamplerState());
    EXPECT_EQ(white()->getSamplerState()->getDesc().minFilter, SamplerState::FO_POINT);
}

TEST_F(MaterialTest, TheSortKeyPacksTexturesProgramAndTheBlendFlag)
{
    Material* m = make("key");
    m->setTexture(1, white());
    m->setTexture(0, black());
    m->setTexture(2, white());
    m->updateSortKey();
    const uint32_t id = m->getProgram()->getId();
    const uint32_t w = white()->getHandle() & 0xFF, b = black()->getHandle() & 0xFF;
    EXPECT_EQ(m->getSortKey(), w | (b << 8) | (w << 16) | (id << 24));
    BlendDesc blend;
    blend.blendEnable = true;
    m->setBlendState(blend);
    m->updateSortKey();
    EXPECT_EQ(m->getSortKey(), w | (b << 8) | (w << 16) | ((id | 1u) << 24))
        << "blending shares bit 24 with the program id";
}

TEST_F(MaterialTest, ParametersKeepTheirValuesWhenTheProgramChanges)
{
    ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr();
    // The same uniforms, declared (and so indexed) in the other order.
    ASSERT_TRUE(programs->addShaderProgramFromSource(
        "Swapped",
        "#version 330\nin vec3 inPosition;\nuniform mat4 matWVP;\nuniform float gain;\n"
        "void main() { gl_Position = matWVP * vec4(inPosition * gain, 1.0); }\n",
        "#version 330\nuniform float gain;\nuniform vec4 color;\nout vec4 c;\nvoid main() { c = color * "
        "gain; }\n"));
    Material* m = make("swap");
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const float gain = 2.0f;
    m->beginShaderParams(2);
    m->addShaderParam("color", SPT_VEC4, colour, 1, sizeof colour);
    m->addShaderParam("gain", SPT_FLOAT, &gain, 1, sizeof gain);
    ASSERT_TRUE(m->setShaderProgram("Swapped", true));
    EXPECT_FLOAT_EQ(m->getShaderParamFloat("gain"), 2.0f);
    EXPECT_FLOAT_EQ(m->getShaderParamVector4("color").z, 0.75f);
    EXPECT_FALSE(m->setShaderProgram("NoSuchProgram", true));
    EXPECT_EQ(m->getProgram()->getName(), "Swapped") << "an unknown name keeps the program";
}

TEST_F(MaterialTest, AMissingParameterReadsAsZeroAndIsLoggedAtEveryCall)
{
    Material* m = make("missing");
    ScopedLogRecorder recorder;
    const Vector3 v = m->getShaderParamVector3("nothing");
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    m->setShaderParamFloat("nothing", 1.0f);
    size_t lines = 0;
    for (const auto& message : recorder.messages())
        lines += message.message == "Failed to find shader param nothing";
    EXPECT_EQ(lines, 2u);
}

TEST_F(MaterialTest, SceneUniformsFollowTheQualityLevelAndCloneAddsThemAgain)
{
    root->render.curQualityLevel = 0;
    Material* low = make("low");
    ASSERT_TRUE(low->setSceneUniforms());
    const auto& params = low->getShaderParams();
    ASSERT_EQ(params.size(), 19u);
    EXPECT_EQ(params[16].name, "texSampler_01");
    EXPECT_EQ(params[18].name, "texSampler_03");

    Material* copy = low->clone("copy");
    held.push_back(copy);
    EXPECT_EQ(copy->getName(), "copy");
    EXPECT_EQ(copy->getShaderParamCount(), 38u);

    root->render.curQualityLevel = 1;
    Material* high = make("high");
    high->setSceneUniforms();
    EXPECT_NE(high->findShaderParamValue("pointLights[3].quadratic"), nullptr);
    EXPECT_EQ(high->getShaderParam("lightSpaceMatrix").count, 4);
}

TEST_F(MaterialTest, ADrawWithoutAUsableProgramIsSkipped)
{
    Material* none = make("none", nullptr);
    EXPECT_FALSE(none->active());
    scratch.write("broken.vs", "#version 330\nvoid main() { gl_Position = vec4(0.0) }\n");
    scratch.write("broken.ps", "#version 330\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    useScratchFolder();
    ShaderProgramManager::getSingletonPtr()->createShaderProgram("Broken", "broken.vs", "broken.ps");
    Material* broken = make("broken", "Broken");
    EXPECT_FALSE(broken->active());
}

} // namespace
} // namespace ZELK
