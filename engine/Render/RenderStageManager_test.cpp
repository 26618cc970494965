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
