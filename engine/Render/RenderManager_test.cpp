#include "Render/RenderManager.h"

#include <gtest/gtest.h>

#include <string>

#include "LogCaptureSink.h"
#include "Render/Material.h"
#include "Render/ShaderProgramManager.h"
#include "RenderTestFixture.h"
#include "Scene/Camera.h"

namespace ZELK {
namespace {

using testing::ScopedLogRecorder;

const char* const kVertex = R"(#version 330
uniform mat4 matWVP;
in vec3 inPosition;
void main() { gl_Position = matWVP * vec4(inPosition, 1.0); }
)";
const char* const kPixel = R"(#version 330
uniform float speed;
uniform int steps;
uniform vec2 offset;
uniform float clock;
uniform sampler2D tex;
out vec4 fragColor;
void main() { fragColor = texture(tex, offset) * speed * float(steps) * clock; }
)";

class MaterialTemplateTest : public testing::RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        manager = RenderManager::create();
        ShaderProgramManager::getSingletonPtr()->addShaderProgramFromSource("templated", kVertex, kPixel);
    }
    void TearDown() override
    {
        RenderManager::destroy();
        RenderTest::TearDown();
    }

    // Writes a template into the scratch folder and builds it.
    Material* load(const std::string& name, const std::string& json)
    {
        scratch.write(name, json);
        useScratchFolder();
        return manager->LoadMaterialTemplate(name);
    }

    RenderManager* manager = nullptr;
};

struct Released
{
    void operator()(Material* m) const { m->release(); }
};
using MaterialPtr = std::unique_ptr<Material, Released>;

TEST_F(MaterialTemplateTest, TemplatesAreLoadedOnceAndClonedUnderNumberedNames)
{
    scratch.write("plain.json", "\xEF\xBB\xBF{}");
    useScratchFolder();
    MaterialPtr first(Material::CreateFromTemplate("plain.json", ""));
    MaterialPtr second(Material::CreateFromTemplate("plain.json", ""));
    MaterialPtr named(Material::CreateFromTemplate("plain.json", "mine"));
    ASSERT_TRUE(first && second && named);
    EXPECT_EQ(first->getName(), "plain.json2") << "the template itself took number 1";
    EXPECT_EQ(second->getName(), "plain.json3");
    EXPECT_EQ(named->getName(), "mine");
    EXPECT_EQ(first->getRefCount(), 1);

    // An empty template has the default states and nothing else.
    EXPECT_EQ(first->getProgram(), nullptr);
    EXPECT_EQ(first->getTexture(0), nullptr);
    EXPECT_EQ(first->getRenderQueueName(), "auto");
    EXPECT_FALSE(first->getBlendState()->getDesc().blendEnable);
    EXPECT_EQ(first->getRasterizerState()->getDesc().cullMode, RasterizerDesc::CULL_BACK);
}

TEST_F(MaterialTemplateTest, FilesThatCannotBeOpenedOrParsedGiveNoTemplateAndAreTriedAgain)
{
    ScopedLogRecorder log;
    EXPECT_EQ(Material::CreateFromTemplate("late.json", ""), nullptr);
    EXPECT_TRUE(log.contains("Failed to read material late.json: cannot open json file"));
    EXPECT_EQ(load("broken.json", "{\"blend\": "), nullptr);
    EXPECT_TRUE(log.contains("Failed to read material broken.json: failed to parse material json file"));
    EXPECT_EQ(load("deep.json", std::string(200000, '[')), nullptr)
        << "deep nesting is a parse error, not a crash";

    scratch.write("late.json", "{\"renderQueue\": \"Late\"}");
    useScratchFolder();
    MaterialPtr late(Material::CreateFromTemplate("late.json", ""));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->getRenderQueueName(), "Late");
}

TEST_F(MaterialTemplateTest, StatesReadWhatTheyCanAndWarnAboutTheRest)
{
    ScopedLogRecorder log;
    MaterialPtr m(load("states.json", R"({
        "blend": {"blendEnable": true, "srcBlend": "SRC_ALPHA", "dstBlend": "INV_SRC_ALPHA", "blendOP": "MAX",
                  "alphaBlendOP": "REV_SUB", "colorWriteMask": 499, "blendFactor": "FF000080",
                  "alphaToCoverageEnable": 1},
        "depthStencil": {"depthFunc": "LESS_EQUAL", "writeDepth": false, "backStencilRef": 7,
                         "frontStencilReadMask": 131071, "frontStencilPassOP": "INCR_WRAP"},
        "rasterizer": {"cullMode": "NONE", "depthBias": -1, "lineWidth": "2"},
        "renderQueue": 5
    })"));
    ASSERT_TRUE(m);
    const BlendDesc& blend = m->getBlendState()->getDesc();
    EXPECT_TRUE(blend.blendEnable);
    EXPECT_EQ(blend.srcBlend, BlendDesc::BF_SRC_ALPHA);
    EXPECT_EQ(blend.dstBlend, BlendDesc::BF_INV_SRC_ALPHA);
    EXPECT_EQ(blend.blendOP, BlendDesc::BOP_ADD) << "MAX has no text in templates";
    EXPECT_EQ(blend.alphaBlendOP, BlendDesc::BOP_REV_SUB);
    EXPECT_EQ(blend.colorWriteMask, 0xF3);
    EXPECT_FLOAT_EQ(blend.blendFactor.r, 1.0f);
    EXPECT_NEAR(blend.blendFactor.a, 0.502f, 0.001f);
    EXPECT_FALSE(blend.alphaToCoverageEnable);
    EXPECT_TRUE(
        log.contains("Failed to read property from material states.json: blendOP used invalid enum \"MAX\""));
    EXPECT_TRUE(
        log.contains("Failed to read property from material states.json: alphaToCoverageEnable should be a "
                     "boolean value"));

    const DepthStencilDesc& depth = m->getDepthState()->getDesc();
    EXPECT_EQ(depth.depthFunc, RenderState::CF_LESS_EQUAL);
    EXPECT_FALSE(depth.writeDepth);
    EXPECT_EQ(depth.backStencilRef, 7u);
    EXPECT_EQ(depth.frontStencilReadMask, 0xFFFF);
    EXPECT_EQ(depth.frontStencilPassOP, DepthStencilDesc::SOP_INCR_WRAP);

    const RasterizerDesc& raster = m->getRasterizerState()->getDesc();
    EXPECT_EQ(raster.cullMode, RasterizerDesc::CULL_NONE);
    EXPECT_FLOAT_EQ(raster.depthBias, -1.0f) << "an integer is a number";
    EXPECT_FLOAT_EQ(raster.lineWidth, 1.0f);
    EXPECT_TRUE(log.contains("lineWidth should be a number"));
    EXPECT_EQ(m->getRenderQueueName(), "auto") << "a render queue that is no string is skipped";
}

TEST_F(MaterialTemplateTest, ColoursAreSixOrEightHexDigits)
{
    const struct
    {
        const char* text;
        ColourValue colour;
        const char* warning;
    } cases[] = {
        {"\"ff0000\"", {1.0f, 0.0f, 0.0f, 1.0f}, nullptr},
        {"\"00FF0040\"", {0.0f, 1.0f, 0.0f, 0.251f}, nullptr},
        {"\"F00\"", {0.0f, 0.0f, 0.0f, 0.0f}, "length of blendFactor should be 6 or 8"},
        {"\"red\"", {0.0f, 0.0f, 0.0f, 0.0f}, "blendFactor is not a hex string"},
        {"16711680", {0.0f, 0.0f, 0.0f, 0.0f}, "blendFactor should be a color string"},
    };
    int n = 0;
    for (const auto& c : cases) {
        ScopedLogRecorder log;
        const std::string name = "colour" + std::to_string(n++) + ".json";
        MaterialPtr m(load(name, std::string("{\"blend\": {\"blendFactor\": ") + c.text + "}}"));
        ASSERT_TRUE(m);
        const ColourValue& got = m->getBlendState()->getDesc().blendFactor;
        EXPECT_NEAR(got.r, c.colour.r, 0.001f) << c.text;
        EXPECT_NEAR(got.g, c.colour.g, 0.001f) << c.text;
        EXPECT_NEAR(got.a, c.colour.a, 0.001f) << c.text;
        if (c.warning)
            EXPECT_TRUE(log.contains(c.warning)) << c.text;
    }
}

TEST_F(MaterialTemplateTest, SamplerAndTextureKeysAreUnitsUpTo15)
{
    ScopedLogRecorder log;
    MaterialPtr m(load("units.json", R"({
        "sampler": {"7": {"minFilter": "POINT", "addrUMode": "CLAMP", "maxAnisotropy": 260, "borderColor": "00000000"},
                    "16": {}, "-1": {}, "a": {}, "3": 1},
        "texture": {"2": "no-such-texture.png", "20": "x.png", "4": 5}
    })"));
    ASSERT_TRUE(m);
    const std::shared_ptr<SamplerState> sampler = m->getSamplerState(7);
    ASSERT_TRUE(sampler);
    EXPECT_EQ(sampler->getDesc().minFilter, SamplerState::FO_POINT);
    EXPECT_EQ(sampler->getDesc().addrUMode, SamplerState::AM_CLAMP);
    EXPECT_EQ(sampler->getDesc().maxAnisotropy, 4);
    size_t keyErrors = 0;
    for (const LogMessage& message : log.messages())
        keyErrors += message.message.find("key must be an integer in 0~5") != std::string::npos;
    EXPECT_EQ(keyErrors, 4u) << "16, -1 and a for samplers, 20 for textures";
    EXPECT_TRUE(
        log.contains("Failed to read sampler state from material units.json: value must be a json object"));
    EXPECT_TRUE(log.contains("Failed to read texture from material units.json: texture must be a string"));
    EXPECT_TRUE(log.contains(
        "Failed to read texture from material units.json: load texture failed no-such-texture.png"));
    EXPECT_EQ(m->getTexture(2), nullptr);
}

TEST_F(MaterialTemplateTest, ParametersNeedAShaderAndAValueOfTheirType)
{
    {
        ScopedLogRecorder log;
        MaterialPtr m(
            load("noshader.json", R"({"param": {"speed": {"type": "FLOAT", "value": 1.0}}, "ps": "x.ps"})"));
        ASSERT_TRUE(m);
        EXPECT_TRUE(log.contains("Failed to read shader from material noshader.json: missing vs field"));
        EXPECT_TRUE(log.contains("Failed to read param from material noshader.json: shader is not set"));
        EXPECT_EQ(m->getShaderParamCount(), 0u);
    }
    ScopedLogRecorder log;
    MaterialPtr m(load("params.json", R"({
        "shaderProgram": "templated",
        "param": {
            "speed": {"type": "FLOAT", "value": 1},
            "clock": {"type": "FLOAT", "value": "runtime"},
            "steps": {"type": "INT", "value": 3},
            "offset": {"type": "VEC2", "value": "0.5, 2"},
            "matWVP": {"type": "MAT4", "value": "activeCamera"},
            "tex": {"type": "TEXTURE", "value": 16},
            "colour": {"type": "VEC3", "value": "1, 2, 3"},
            "odd": {"type": "DOUBLE", "value": 1},
            "bare": {"type": "INT"},
            "flat": 3
        }
    })"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->getProgram(), ShaderProgramManager::getSingletonPtr()->findShaderProgram("templated"));
    EXPECT_FALSE(m->hasShaderParam("speed")) << "an integer literal is no float";
    EXPECT_TRUE(log.contains("value field must be a float when type = \"FLOAT\""));
    EXPECT_EQ(m->findShaderParamValue("clock"), Root::getTotalSeconds()) << "bound to the running time";
    EXPECT_EQ(*static_cast<int32_t*>(m->findShaderParamValue("steps")), 3);
    const float* offset = static_cast<const float*>(m->findShaderParamValue("offset"));
    ASSERT_NE(offset, nullptr);
    EXPECT_FLOAT_EQ(offset[0], 0.5f);
    EXPECT_FLOAT_EQ(offset[1], 2.0f);
    EXPECT_EQ(m->findShaderParamValue("matWVP"), &Camera::getActiveViewProjection());
    EXPECT_FALSE(m->hasShaderParam("tex"));
    EXPECT_TRUE(log.contains("value field must in 0~5 when type = \"TEXTURE\""));
    EXPECT_TRUE(log.contains("Failed to read param colour from material params.json: unsupported type VEC3"));
    EXPECT_TRUE(log.contains("Failed to read param odd from material params.json: unsupported type DOUBLE"));
    EXPECT_TRUE(log.contains("param setting must have \"value\" field"));
    EXPECT_TRUE(log.contains(
        "Failed to read param flat from material params.json: param setting must be a json object"));

    MaterialPtr fine(load("float.json", R"({"shaderProgram": "templated",
        "param": {"speed": {"type": "FLOAT", "value": 1.0}}})"));
    EXPECT_FLOAT_EQ(*static_cast<float*>(fine->findShaderParamValue("speed")), 1.0f);
}

} // namespace
} // namespace ZELK
