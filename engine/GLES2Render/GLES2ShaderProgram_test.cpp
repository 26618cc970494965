#include "GLES2Render/GLES2ShaderProgram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GLCallHook.h"
#include "GLES2Render/GLES2Api.h"
#include "LogCaptureSink.h"
#include "Render/Material.h"
#include "RenderTestFixture.h"

namespace ZELK {
namespace {

using testing::GLCallLog;
using testing::RenderTest;
using testing::ScopedLogRecorder;

const char* const kVertex = R"(#version 330
uniform vec4 lights[4];
struct Mat { vec4 color; };
uniform Mat mat;
uniform mat4 matWVP;
uniform float scale;
in vec3 inPosition;
void main()
{
    gl_Position = matWVP * vec4(inPosition * scale, 1.0) + lights[0] + lights[3] + mat.color;
}
)";
const char* const kPixel = R"(#version 330
uniform sampler2D texSampler;
out vec4 fragColor;
void main()
{
    fragColor = texture(texSampler, vec2(0.5));
}
)";

class ProgramTest : public RenderTest
{
protected:
    ShaderProgram* program()
    {
        ShaderProgramManager* manager = ShaderProgramManager::getSingletonPtr();
        manager->addShaderProgramFromSource("uniforms", kVertex, kPixel);
        ShaderProgram* p = manager->findShaderProgram("uniforms");
        p->bind();
        return p;
    }
    static size_t uniformCalls(const GLCallLog& log)
    {
        size_t n = 0;
        for (const std::string& c : log.calls())
            n += c.rfind("glUniform", 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(ProgramTest, UniformNamesDropArraySuffixesButKeepStructMembers)
{
    ShaderProgram* p = program();
    ASSERT_TRUE(p->isLinked());
    int32_t index = -1;
    ASSERT_TRUE(p->hasUniform("lights", index));
    const ShaderProgram::Uniform* lights = p->findUniform(index);
    EXPECT_EQ(lights->m_count, 4);
    EXPECT_EQ(lights->byteSize, 64);
    EXPECT_EQ(lights->m_type, SPT_VEC4);
    EXPECT_TRUE(p->hasUniform("mat.color"));
    EXPECT_TRUE(p->hasUniform("texSampler"));
    // A name never seen becomes known with the next index.
    const size_t known = p->getParamNames().size();
    EXPECT_FALSE(p->hasUniform("nothing"));
    EXPECT_EQ(p->getParamPhysicsIndex("nothing"), int32_t(known));
    EXPECT_EQ(p->getParamPhysicsIndex("nothing"), int32_t(known));
    EXPECT_GE(p->getAttribLocation("inPosition"), 0);
    EXPECT_EQ(p->getAttribLocation("inNormal"), -1);
}

TEST_F(ProgramTest, SetUniformStoresOnlyWhatFitsAndMarksRealChanges)
{
    ShaderProgram* p = program();
    const int32_t lights = p->getParamPhysicsIndex("lights");
    ShaderProgram::Uniform* u = p->findUniform(lights);
    ASSERT_NE(u, nullptr);
    u->dirty = false;
    const float zeros[16] = {};
    p->setUniform(lights, zeros, SPT_VEC4, 4);
    EXPECT_FALSE(u->dirty) << "an all-zero first value equals the zero-filled buffer";
    float six[24];
    for (int i = 0; i < 24; ++i)
        six[i] = float(i + 1);
    p->setUniform(lights, six, SPT_VEC4, 6);
    EXPECT_TRUE(u->dirty);
    EXPECT_EQ(std::memcmp(u->value, six, 64), 0);
    const float one[4] = {9, 9, 9, 9};
    p->setUniform(lights, one, SPT_VEC4, 1);
    float stored[16];
    std::memcpy(stored, u->value, 64);
    EXPECT_EQ(stored[0], 9.0f);
    EXPECT_EQ(stored[4], 5.0f) << "later elements keep their values";

    ScopedLogRecorder recorder;
    p->setUniform(lights, one, SPT_FLOAT, 1);
    EXPECT_TRUE(recorder.contains("ShaderProgram uniform has error:physicIdx:"));
    EXPECT_TRUE(recorder.contains("uniform->m_type:5 uniformType:2"));
    const size_t before = recorder.messages().size();
    p->setUniform(p->getParamPhysicsIndex("absent"), one, SPT_VEC4, 1);
    p->setUniform(-1, one, SPT_VEC4, 1);
    EXPECT_EQ(recorder.messages().size(), before);

    // A borrowed value is replaced by an owned copy at the next setUniform.
    float borrowed[16] = {};
    p->bindUniformValue(lights, borrowed, SPT_VEC4, 4);
    EXPECT_TRUE(u->borrowed);
    p->setUniform(lights, one, SPT_VEC4, 1);
    EXPECT_FALSE(u->borrowed);
    EXPECT_EQ(borrowed[0], 0.0f);
}

TEST_F(ProgramTest, UseSendsEveryValueOnceThenOnlyChanges)
{
    ShaderProgram* p = program();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<ShaderProgram::ShaderParam> params(2);
    params[0].name = "matWVP";
    params[0].type = SPT_MAT4;
    params[0].count = 1;
    params[0].physicIdx = p->getParamPhysicsIndex("matWVP");
    params[0].setValue(identity, sizeof identity);
    const float scale = 2.0f;
    params[1].name = "scale";
    params[1].type = SPT_FLOAT;
    params[1].count = 1;
    params[1].physicIdx = p->getParamPhysicsIndex("scale");
    params[1].setValue(&scale, sizeof scale);

    GLCallLog log;
    ScopedLogRecorder recorder;
    p->use();
    EXPECT_EQ(log.count("glUseProgram"), 0u) << "the program is current already";
    p->bindUniforms(params);
    // Both listed values go up; the others have no value yet and are reported instead.
    EXPECT_EQ(uniformCalls(log), 2u) << log.text();
    EXPECT_TRUE(recorder.contains("uniform is not set: uniforms, lights"));
    log.clear();
    p->bindUniforms(params);
    EXPECT_EQ(uniformCalls(log), 0u) << log.text();
    const float other = 3.0f;
    params[1].setValue(&other, sizeof other);
    p->bindUniforms(params);
    EXPECT_EQ(log.calls(), (std::vector<std::string>{"glUniform1fv"}));
}

TEST_F(ProgramTest, ASamplerValueOnAnEmptyUniformIsStoredAndSentWhenItDiffers)
{
    ShaderProgram* p = program();
    p->bindUniforms(); // the full upload after use
    std::vector<ShaderProgram::ShaderParam> params(1);
    params[0].type = SPT_SAMPLER;
    params[0].count = 1;
    params[0].physicIdx = p->getParamPhysicsIndex("texSampler");
    const int32_t three = 3, zero = 0;
    GLCallLog log;
    params[0].setValue(&zero, 4);
    p->bindUniforms(params);
    EXPECT_EQ(log.count("glUniform1i"), 0u);
    params[0].setValue(&three, 4);
    p->bindUniforms(params);
    EXPECT_EQ(log.count("glUniform1i"), 1u);
}

TEST_F(ProgramTest, MacrosUnlinkAndTheNextPrepareRebuildsBothStages)
{
    ShaderProgram* p = ShaderProgramManager::getSingletonPtr()->getShaderProgram("PlainTexture");
    ASSERT_NE(p, nullptr);
    p->bind();
    ASSERT_TRUE(p->isLinked());
    p->setMacro("DISCARD_ALPHA", -1);
    EXPECT_FALSE(p->isLinked());
    ASSERT_TRUE(p->prepare());
    EXPECT_TRUE(p->isLinked());
    EXPECT_NE(std::string(p->getShader(ST_PIXEL)->getSource()).find("#define DISCARD_ALPHA \n"),
              std::string::npos);
    // Linking again without a change asks GL nothing.
    GLCallLog log;
    EXPECT_TRUE(p->linkShaders());
    EXPECT_EQ(log.total(), 0u);
}

TEST_F(ProgramTest, AFailedLinkIsLoggedWithBothFilesAndTriedAgain)
{
    scratch.write("nolink.vs", "#version 330\nvoid main() { gl_Position = vec4(0.0); }\n");
    // Compiles, but a program needs a main in every stage.
    scratch.write("nolink.ps", "#version 330\nout vec4 c;\nvoid helper() { c = vec4(1.0); }\n");
    useScratchFolder();
    ShaderProgram* p =
        ShaderProgramManager::getSingletonPtr()->createShaderProgram("nolink", "nolink.vs", "nolink.ps");
    ScopedLogRecorder recorder;
    p->prepare();
    EXPECT_FALSE(p->isLinked());
    EXPECT_TRUE(recorder.contains("Link Shaders Error: at:nolink.vs nolink.ps"));
    GLCallLog log;
    p->prepare();
    EXPECT_EQ(log.count("glLinkProgram"), 1u);
}

TEST_F(ProgramTest, SharedMaterialValuesAreBorrowedAndReadAtEveryFullUpload)
{
    ShaderProgram* p = program();
    float live = 1.5f;
    p->getSharedMaterial()->addShaderParam("scale", SPT_FLOAT, &live, 1, 0);
    ShaderProgram::resetCurrent();
    p->bind();
    ShaderProgram::Uniform* u = p->findUniform(p->getParamPhysicsIndex("scale"));
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->borrowed);
    EXPECT_EQ(reinterpret_cast<float*>(u->value), &live);
    live = 4.0f; // the owner rewrites its value; the next full upload sends it
    GLCallLog log;
    p->use();
    p->bindUniforms();
    EXPECT_EQ(log.count("glUniform1fv"), 1u);
    GLfloat sent = 0.0f;
    glGetUniformfv(static_cast<GLES2ShaderProgram*>(p)->getProgramId(), u->location, &sent);
    EXPECT_EQ(sent, 4.0f);
}

TEST(ShaderParamTest, CopiesOwnTheirBytesAndMovesLeaveNothingToFree)
{
    const float value[2] = {1.0f, 2.0f};
    ShaderProgram::ShaderParam owned;
    owned.setValue(value, sizeof value);
    ShaderProgram::ShaderParam copy(owned);
    EXPECT_NE(copy.value, owned.value);
    EXPECT_EQ(std::memcmp(copy.value, value, sizeof value), 0);
    ShaderProgram::ShaderParam moved(std::move(copy));
    EXPECT_EQ(copy.value, nullptr);
    EXPECT_EQ(copy.valueSize, 0u);

    float live = 5.0f;
    ShaderProgram::ShaderParam borrowed;
    borrowed.setValue(&live, 0);
    ShaderProgram::ShaderParam alias(borrowed);
    EXPECT_EQ(alias.value, &live);
    alias = owned; // frees nothing borrowed, owns a fresh copy
    EXPECT_NE(alias.value, owned.value);
    EXPECT_EQ(alias.valueSize, sizeof value);
    std::vector<ShaderProgram::ShaderParam> list(3, owned);
    list.erase(list.begin());
    EXPECT_EQ(list.size(), 2u);
}

} // namespace
} // namespace ZELK
