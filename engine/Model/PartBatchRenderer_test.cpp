#include "Model/PartBatchRenderer.h"

#include <gtest/gtest.h>

#include "FrameTestFixture.h"
#include "Render/ShaderProgramManager.h"

namespace ZELK {
namespace {

using testing::FrameTest;

class PartBatchTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        parts = PartBatchRenderer::create();
        ASSERT_TRUE(parts->initialize());
    }
    void TearDown() override
    {
        PartBatchRenderer::destroy();
        FrameTest::TearDown();
    }

    // A part of the shape whose own geometry is the clip-space rectangle given.
    Renderable* part(uint32_t shape, std::array<float, 4> colour, float x0, float x1)
    {
        Material* m = colourMaterial("part" + std::to_string(materials.size()), colour);
        EXPECT_TRUE(m->setShaderProgram("StaticMeshForPartTransparent", false));
        Renderable* r = quad(m, x0, -1, x1, 1);
        r->renderKind = Renderable::RK_PART_MODEL;
        r->renderInput->partShapeIndex = shape;
        return r;
    }

    // The shape mesh: the left half of clip space.
    void registerLeftHalf(uint32_t shape)
    {
        parts->registerShapeMesh(shape, {{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 1, 0}}, {}, {},
                                 {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {0, 2, 1, 0, 3, 2}, {});
    }

    PartBatchRenderer* parts = nullptr;
};

TEST_F(PartBatchTest, ListsPerKindAndShape)
{
    Renderable* a = part(0, {1, 0, 0, 1}, -1, 1);
    Renderable* b = part(3, {1, 0, 0, 1}, -1, 1);
    Renderable* batch = part(3, {1, 0, 0, 1}, -1, 1);
    batch->renderKind = Renderable::RK_STATIC_BATCH;
    EXPECT_EQ(parts->getBatchLists(PartBatchRenderer::PK_OPAQUE).size(), 8u) << "shapes 0..7 start empty";
    ASSERT_TRUE(parts->preRender(PartBatchRenderer::PK_ALPHA_TEST));
    EXPECT_FALSE(parts->render(PartBatchRenderer::PK_ALPHA_TEST)) << "nothing collected";
    EXPECT_FALSE(parts->addRenderable(PartBatchRenderer::PK_ALPHA_TEST, batch));
    EXPECT_TRUE(parts->getBatchLists(PartBatchRenderer::PK_ALPHA_TEST).empty()) << "no list for a refusal";
    EXPECT_TRUE(parts->addRenderable(PartBatchRenderer::PK_ALPHA_TEST, a));
    EXPECT_TRUE(parts->addRenderable(PartBatchRenderer::PK_ALPHA_TEST, b));
    EXPECT_TRUE(parts->addRenderable(PartBatchRenderer::PK_TRANSPARENT, b));
    const auto& lists = parts->getBatchLists(PartBatchRenderer::PK_ALPHA_TEST);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists.at(0).front().renderable, a);
    EXPECT_EQ(lists.at(3).front().renderable, b);
    EXPECT_EQ(parts->getBatchLists(PartBatchRenderer::PK_TRANSPARENT).at(3).size(), 1u);
    EXPECT_EQ(PartBatchRenderer::kindOfQueue("PartModel_Transparent"), PartBatchRenderer::PK_TRANSPARENT);
    EXPECT_EQ(PartBatchRenderer::kindOfQueue("Scene"), -1);
}

TEST_F(PartBatchTest, ShapeMeshesAreRegisteredThenUploadedOnce)
{
    parts->uploadShapeMesh(2, {}, {}, {});
    EXPECT_EQ(parts->getShapeMeshState(2), PartBatchRenderer::MS_NONE) << "upload before register";
    registerLeftHalf(2);
    EXPECT_EQ(parts->getShapeMeshState(2), PartBatchRenderer::MS_REGISTERED);
    parts->registerShapeMesh(2, {{5, 5, 5}}, {}, {}, {}, {0}, {});
    ASSERT_EQ(parts->getShapeVertices(2)->size(), 4u * PartBatchRenderer::kVertexFloats) << "the first wins";
    parts->uploadShapeMesh(2, {{0, 0, 1}}, {{0.5f, 2.0f}}, {{7, 8}});
    EXPECT_EQ(parts->getShapeMeshState(2), PartBatchRenderer::MS_UPLOADED);
    const std::vector<float>& v = *parts->getShapeVertices(2);
    EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 14),
              (std::vector<float>{-1, -1, 0, 0, 0, 1, 0.5f, 2, 0, 7, 8, 2, 4, 6}))
        << "blend values scaled by the second texture coordinate";
    parts->uploadShapeMesh(2, {{9, 9, 9}}, {}, {});
    EXPECT_EQ((*parts->getShapeVertices(2))[3], 0.0f) << "a second upload changes nothing";
}

TEST_F(PartBatchTest, PartsOfAnUploadedShapeDrawFromTheSharedMesh)
{
    registerLeftHalf(0);
    parts->uploadShapeMesh(0, {}, {}, {});
    // Their own geometry is the right half; the shared shape mesh covers the left half.
    queue("PartModel")->addRenderable(part(0, {0, 1, 0, 1}, 0.2f, 1));
    // Shape 6 never uses shared buffers: it draws its own geometry.
    queue("PartModel")->addRenderable(part(6, {0, 0, 1, 1}, 0.5f, 1));
    ASSERT_TRUE(renderer->renderScene());
    const auto left = pixel(10, 32), right = pixel(40, 32), farRight = pixel(60, 32);
    EXPECT_EQ(left[1], 255) << "the shared mesh";
    EXPECT_NE(right[1], 255) << "not the part's own geometry";
    EXPECT_EQ(farRight[2], 255) << "shape 6 draws with its own render input";
    EXPECT_TRUE(queue("PartModel")->getRenderables().empty());
}

} // namespace
} // namespace ZELK
