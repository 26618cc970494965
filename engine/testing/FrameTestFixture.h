#pragma once

// An engine ready to draw frames: the renderer of RenderTest, the scene manager with the queues of
// "RenderQueueDefine.json" and the render stage list. Helpers make coloured quads queued by name.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Image/PixelFormat.h"
#include "Math/Matrix4.h"
#include "Render/GPUBuffer.h"
#include "Render/Material.h"
#include "Render/RenderQueue.h"
#include "Render/RenderStageManager.h"
#include "Render/RenderTarget.h"
#include "Render/Renderable.h"
#include "RenderTestFixture.h"
#include "Scene/SceneManager.h"
#include "Util/Buffer.h"

namespace ZELK {
namespace testing {

class FrameTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        groups->addResourceLocation(String(MW_SOURCE_DIR "/data/"), "Media/ZelkCore/scene", "FileSystem",
                                    ResourceGroupManager::GENERAL_GROUP);
        scene = SceneManager::create();
        ASSERT_TRUE(scene->initialize());
        stages = RenderStageManager::create();
        ASSERT_TRUE(stages->initialize());
    }

    void TearDown() override
    {
        quads.clear();
        for (Material* m : materials)
            m->release();
        materials.clear();
        RenderStageManager::destroy();
        SceneManager::destroy();
        RenderTest::TearDown();
    }

    // A material drawing the "PlainColor" program in one colour, held by the fixture.
    Material* colourMaterial(const std::string& name, std::array<float, 4> colour, bool blend = false)
    {
        Material* m = new Material(name);
        m->addRef();
        materials.push_back(m);
        EXPECT_TRUE(m->setShaderProgram("PlainColor", false));
        m->beginShaderParams(2);
        m->addShaderParam("matWVP", SPT_MAT4, &Matrix4::IDENTITY, 1, 0);
        m->addShaderParam("color", SPT_VEC4, colour.data(), 1, sizeof(float) * 4);
        if (blend) {
            BlendDesc desc = m->getBlendState()->getDesc();
            desc.blendEnable = true;
            desc.srcBlend = BlendDesc::BF_SRC_ALPHA;
            desc.dstBlend = BlendDesc::BF_INV_SRC_ALPHA;
            m->setBlendState(desc);
        }
        m->updateSortKey();
        return m;
    }

    // A quad over clip-space x0..x1, y0..y1 at depth z, drawn with the material.
    struct Quad
    {
        std::unique_ptr<GPUBuffer> vertices, indices;
        std::unique_ptr<RenderInput> input;
        std::unique_ptr<Renderable> renderable;
    };
    Renderable* quad(Material* material, float x0, float y0, float x1, float y1, float z = 0.0f)
    {
        const float v[12] = {x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z};
        const uint16_t i[6] = {0, 2, 1, 0, 3, 2}; // clockwise: the default front face
        auto q = std::make_unique<Quad>();
        q->vertices.reset(renderer->createVertexBuffer(4, Buffer(sizeof v, const_cast<float*>(v), false)));
        q->indices.reset(renderer->createIndexBuffer(4, Buffer(sizeof i, const_cast<uint16_t*>(i), false)));
        q->input.reset(renderer->createRenderInput({{VS_POSITION, PF_RGB32_FLOAT}}, material->getProgram()));
        q->input->setVertexBuffer(q->vertices.get(), 12, q->indices.get(), 6);
        q->renderable = std::make_unique<Renderable>();
        q->renderable->renderInput = q->input.get();
        q->renderable->setMaterial(material);
        Renderable* r = q->renderable.get();
        quads.push_back(std::move(q));
        return r;
    }

    RenderQueue* queue(const std::string& name) { return scene->findRenderQueueByName(name); }

    // The RGBA bytes of the pixel at (x, y) of the frame buffer bound now (rows from the bottom).
    std::array<uint8_t, 4> pixel(int x, int y)
    {
        std::vector<uint8_t> all;
        renderer->readPixels(0, 0, GLTestContext::kWidth, GLTestContext::kHeight, all);
        const size_t at = (size_t(y) * GLTestContext::kWidth + size_t(x)) * 4;
        return {all[at], all[at + 1], all[at + 2], all[at + 3]};
    }

    SceneManager* scene = nullptr;
    RenderStageManager* stages = nullptr;
    std::vector<Material*> materials;
    std::vector<std::unique_ptr<Quad>> quads;
};

} // namespace testing
} // namespace ZELK
