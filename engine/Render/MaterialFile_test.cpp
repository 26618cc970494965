#include "Render/MaterialFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "LogCaptureSink.h"
#include "Object/Root.h"
#include "Render/Material.h"
#include "Render/ShaderProgram.h"
#include "Render/Texture.h"
#include "RenderTestFixture.h"

namespace ZELK {
namespace {

using testing::RenderTest;
using testing::ScopedLogRecorder;

const char* const kFullFile = R"({
    "Name": "Stone",
    "RenderLevel": 3,
    "Shaders": { "Vertex": "primitive_texture.vs", "Fragment": "primitive_texture.ps" },
    "Defines": { "foo": true, "BAR": false, "baz": 1 },
    "RenderStates": {
        "Blend": { "blendEnable": 1, "srcBlend": 2, "dstBlend": 99 },
        "DepthStencil": { "writeDepth": false, "depthFunc": 2 },
        "Raster": { "cullMode": 0, "lineWidth": 2 },
        "SampleState": { "3": { "minFilter": 1 }, "5": { "minFilter": 1 }, "x": {} }
    },
    "Properties": {
        "Textures": {
            "texSampler": { "Path": "white.png", "Unit": 0 },
            "detail": { "Path": "white.png", "Unit": 0, "SampleState": { "magFilter": 1 } },
            "huge": { "Path": "white.png", "Unit": 16 },
            "fifth": { "Path": "white.png", "Unit": 5 }
        },
        "Floats": { "gloss": 0.5 },
        "Integers": { "steps": 4 },
        "Vectors": { "offset": [1, 2, 3], "flat": 7, "long": [1, 2, 3, 4, 5] },
        "Colors": { "color": { "r": 1, "g": 0.5 } }
    }
})";

class MaterialFileTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        scratch.write("white.png", pngOfOnePixel());
        useScratchFolder();
    }

    void TearDown() override
    {
        file.reset();
        for (Material* m : held)
            m->release();
        held.clear();
        RenderTest::TearDown();
    }

    // Writes name + ".mtl" and reads it back.
    std::shared_ptr<MaterialFile> load(const std::string& name, const std::string& content)
    {
        scratch.write(name + ".mtl", content);
        useScratchFolder();
        return std::shared_ptr<MaterialFile>(MaterialFile::Create(name));
    }

    Material* materialFrom(const std::shared_ptr<MaterialFile>& mtl, bool* ok = nullptr)
    {
        Material* m = new Material(true, mtl->name);
        m->addRef();
        held.push_back(m);
        const bool result = m->initFromMtl(mtl);
        if (ok)
            *ok = result;
        return m;
    }

    static std::string pngOfOnePixel()
    {
        static const unsigned char png[] = {
            0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
            0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
            0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
            0xDA, 0x63, 0xF8, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x09, 0xFB, 0x03, 0xFD, 0x05, 0x43,
            0x45, 0xCA, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
        return std::string(reinterpret_cast<const char*>(png), sizeof png);
    }

    std::shared_ptr<MaterialFile> file;
    std::vector<Material*> held;
};

TEST_F(MaterialFileTest, AFileLoadsItsStatesDefinesTexturesAndParameters)
{
    root->render.enableBakeLight = true;
    ScopedLogRecorder recorder;
    file = load("stone", kFullFile);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->name, "Stone");
    EXPECT_EQ(file->renderLevel, 3);
    EXPECT_EQ(file->defines, (std::map<std::string, bool>{{"BAKE_LIGHT", true}, {"FOO", true}}));
    EXPECT_FALSE(file->blendDesc.blendEnable) << "only the literal true is true";
    EXPECT_EQ(file->blendDesc.srcBlend, BlendDesc::BF_SRC_ALPHA);
    EXPECT_EQ(file->blendDesc.dstBlend, BlendDesc::BF_ZERO)
        << "a code outside the enumeration keeps the default";
    EXPECT_FALSE(file->depthStencilDesc.writeDepth);
    EXPECT_EQ(file->rasterizerDesc.cullMode, RasterizerDesc::CULL_NONE);
    EXPECT_EQ(file->rasterizerDesc.lineWidth, 2.0f);
    EXPECT_EQ(file->getSamplerDesc("texSampler").maxAnisotropy, 16)
        << "a texture without a sampler gets the default";
    EXPECT_EQ(file->getSamplerDesc("detail").magFilter, SamplerState::FO_POINT);
    EXPECT_EQ(file->getTextureUnit("huge"), -1) << "a unit above 15 never reaches a texture unit";
    EXPECT_TRUE(recorder.contains("Texture unit 16 for huge is too big. MTL file Stone"));
    EXPECT_TRUE(recorder.contains("Vector should be define as array"));
    EXPECT_TRUE(recorder.contains("Vector size should between [2, 4]"));
    ASSERT_NE(file->program, nullptr);
    EXPECT_EQ(file->program->getShader(ST_VERTEX)->getMacros().count("Stone"), 1u);

    Material* m = materialFrom(file);
    EXPECT_EQ(m->getName(), "Stone");
    EXPECT_EQ(m->getRenderLevel(), 3);
    EXPECT_EQ(m->getProgram(), file->program);
    const ShaderProgram::ShaderParam& offset = m->getShaderParam("offset");
    EXPECT_EQ(offset.type, SPT_VEC3);
    EXPECT_EQ(offset.valueSize, 12u);
    EXPECT_EQ(m->getShaderParam("flat").type, SPT_VEC4);
    EXPECT_EQ(m->getShaderParamVector4("color").y, 0.5f);
    EXPECT_EQ(m->getShaderParamVector4("color").w, 1.0f);
    EXPECT_EQ(m->getShaderParam("steps").type, SPT_INT);
    // Two textures naming one path on one unit: one bound texture, two sampler parameters.
    ASSERT_NE(m->getTexture(0), nullptr);
    EXPECT_EQ(m->getTexture(0)->getName(), "white.png");
    EXPECT_EQ(m->getShaderParam("detail").type, SPT_SAMPLER);
    EXPECT_EQ(m->getShaderParam("texSampler").type, SPT_SAMPLER);
    // The unit sampler applies only where no texture of the file sits.
    EXPECT_EQ(m->getSamplerState(3)->getDesc().minFilter, SamplerState::FO_POINT);
    EXPECT_EQ(m->getSamplerState(5)->getDesc().minFilter, SamplerState::FO_LINEAR);
    EXPECT_TRUE(m->active());
}

TEST_F(MaterialFileTest, AByteOrderMarkIsSkipped)
{
    file = load("marked", std::string("\xEF\xBB\xBF") + kFullFile);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->name, "Stone");
}

TEST_F(MaterialFileTest, MissingAndMalformedFilesAreReportedAndGiveNothing)
{
    ScopedLogRecorder recorder;
    EXPECT_EQ(MaterialFile::Create("absent"), nullptr);
    EXPECT_TRUE(recorder.contains("Can't open material file absent"));
    EXPECT_EQ(load("bad", "{ \"Name\": "), nullptr);
    EXPECT_TRUE(recorder.contains("Failed to parse .mtl -> json bad"));
    EXPECT_EQ(load("deep", std::string(200000, '[')), nullptr);
    EXPECT_EQ(load("deepClosed", std::string(100000, '[') + std::string(100000, ']')), nullptr);
    EXPECT_TRUE(recorder.contains("Failed to parse .mtl -> json deepClosed"));
}

TEST_F(MaterialFileTest, TwoPathsOnOneUnitFailTheMaterial)
{
    scratch.write("other.png", pngOfOnePixel());
    file =
        load("clash", R"({"Name": "Clash", "Shaders": {"Vertex": "primitive.vs", "Fragment": "primitive.ps"},
        "Properties": {"Textures": {"a": {"Path": "white.png", "Unit": 2}, "b": {"Path": "other.png", "Unit": 2}}}})");
    ASSERT_NE(file, nullptr);
    ScopedLogRecorder recorder;
    bool ok = true;
    materialFrom(file, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(recorder.contains("Cannot set different texture to the same unit"));
}

TEST_F(MaterialFileTest, BadShadersLeaveAMaterialWhoseDrawsAreSkipped)
{
    ScopedLogRecorder recorder;
    file = load("noshader",
                R"({"Name": "NoShader", "Shaders": {"Vertex": "missing.vs", "Fragment": "missing.ps"}})");
    ASSERT_NE(file, nullptr);
    Material* m = materialFrom(file);
    EXPECT_FALSE(m->active());
    EXPECT_TRUE(recorder.contains("missing.vs"));

    file = load("noshaders", R"({"Name": "Bare"})");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(recorder.contains("Failed to parse mtl file noshaders"));
    EXPECT_FALSE(materialFrom(file)->active());
}

TEST_F(MaterialFileTest, MeshOverridesChangeOnlyParametersTheMaterialCarries)
{
    file = load("override",
                R"({"Name": "Override", "Shaders": {"Vertex": "primitive.vs", "Fragment": "primitive.ps"},
        "Properties": {"Colors": {"color": {"r": 1, "g": 1, "b": 1}}, "Floats": {"unused": 1}}})");
    ASSERT_NE(file, nullptr);
    Material* m = materialFrom(file);
    ASSERT_TRUE(m->active()) << "overrides look at the linked program's uniforms";
    const MaterialParamTable table = {
        {"color", {"VEC4", "0.5, 0.25 0 1"}}, {"unused", {"FLOAT", "3"}}, {"other", {"MATRIX", "1"}}};
    m->modifyShaderParamFromMtlFile(table);
    EXPECT_EQ(m->getShaderParamVector4("color").x, 1.0f) << "nothing applies while new lighting is off";

    root->render.enableNewLighting = 1;
    ScopedLogRecorder recorder;
    m->modifyShaderParamFromMtlFile(table);
    EXPECT_EQ(m->getShaderParamVector4("color").x, 0.5f);
    EXPECT_EQ(m->getShaderParamVector4("color").y, 0.25f);
    EXPECT_EQ(m->getShaderParamFloat("unused"), 1.0f) << "a uniform the program lacks is not changed";
    EXPECT_TRUE(recorder.contains("Error unsupported ParamType:MATRIX"));
    m->modifyShaderParamFromMtlFile({{"color", {"VEC4", "1 2"}}});
    EXPECT_EQ(m->getShaderParamVector4("color").x, 0.0f) << "a wrong count gives the zero vector";
}

TEST_F(MaterialFileTest, MutatedFilesNeverBreakTheReader)
{
    std::mt19937 random(20240611u);
    const std::string original = kFullFile;
    const char tokens[] = "{}[]:,\"0123456789.-eEtrufalsn \n\\";
    for (int round = 0; round < 200; ++round) {
        std::string text = original;
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % text.size();
            switch (random() % 4) {
            case 0:
                text[at] = tokens[random() % (sizeof tokens - 1)];
                break;
            case 1:
                text.erase(at, 1 + random() % 16);
                break;
            case 2:
                text.insert(at, 1, char(random() % 256));
                break;
            default:
                text.resize(at);
                break;
            }
            if (text.empty())
                text = "{";
        }
        std::shared_ptr<MaterialFile> mutated = load("fuzz", text);
        if (mutated)
            materialFrom(mutated)->active();
    }
}

} // namespace
} // namespace ZELK
