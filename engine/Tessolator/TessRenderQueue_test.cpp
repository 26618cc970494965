#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>

#include "FrameTestFixture.h"
#include "GLCallHook.h"
#include "Render/GizmoTransformRenderable.h"
#include "Tessolator/TessManager.h"
#include "Tessolator/TessRenderQueue.h"

namespace ZELK {
namespace {

Matrix4 translation(float x, float y, float z)
{
    Matrix4 m = Matrix4::IDENTITY;
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
    return m;
}

TEST(ModelPlacement, HandViewUsesTheStoredViewTheSecondProjectionAndNoCameraFog)
{
    const float fog[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    const Matrix4 world = translation(1, 0, 0);
    const Matrix4 viewProj = translation(0, 2, 0);
    const Matrix4 handView = translation(0, 0, 3);
    Matrix4 second = Matrix4::IDENTITY;
    second[0][0] = 2;

    const ModelPlacement scene = placeModel(world, false, viewProj, handView, second, fog);
    EXPECT_EQ(scene.worldViewProj, world * viewProj);
    EXPECT_FLOAT_EQ(scene.fog[2][0], 9);

    const ModelPlacement hand = placeModel(world, true, viewProj, handView, second, fog);
    EXPECT_EQ(hand.worldViewProj, world * handView * second);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(hand.fog[0][i], fog[0][i]);
        EXPECT_FLOAT_EQ(hand.fog[1][i], fog[1][i]);
        EXPECT_FLOAT_EQ(hand.fog[2][i], 0.0f);
    }
}

class TessQueueDrawTest : public testing::FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        tess = TessManager::create();
        tess->initialize();
    }
    void TearDown() override
    {
        gizmo.reset();
        Singleton<TessManager>::destroy();
        FrameTest::TearDown();
    }

    // A transform gizmo of one triangle with `parts` parts.
    void makeGizmo(int32_t kind, int32_t parts)
    {
        gizmo.reset(GizmoTransformRenderable::create(kind));
        gizmo->beginPolygon();
        uint8_t* out = nullptr;
        ASSERT_TRUE(gizmo->lockVertices(3, out));
        const float v[18] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1};
        std::memcpy(out, v, sizeof v);
        gizmo->endPolygon();
        gizmo->setIndices({0, 1, 2});
        for (int32_t i = 0; i < parts; ++i) {
            gizmo->addPartMatrix(translation(float(i), 0, 0));
            gizmo->setPartVisible(size_t(i), true);
        }
    }

    TessManager* tess = nullptr;
    std::unique_ptr<GizmoTransformRenderable> gizmo;
};

TEST_F(TessQueueDrawTest, TransformGizmoPartsDrawTwiceHiddenThenVisible)
{
    struct Case
    {
        const char* name;
        int32_t kind;
        uint8_t hide;
        int32_t selected, only;
        size_t draws;
    };
    const Case cases[] = {
        {"every part", 0, 0, 0, 0, 6},
        {"mode 3 only the selected", 3, 0, 2, 0, 2},
        {"mode 4 only the selected", 4, 0, 3, 0, 2},
        {"mode 1 hidden only the selected", 1, 1, 1, 0, 2},
        {"mode 1 shown every part", 1, 0, 1, 0, 6},
        {"only-instance wins over the selection", 0, 0, 1, 3, 2},
    };
    auto* queue = static_cast<GizmoTransformRenderQueue*>(tess->getQueueByName("gizmoTransform", 0));
    ASSERT_NE(queue, nullptr);
    for (const Case& c : cases) {
        makeGizmo(c.kind, 3);
        gizmo->flag = c.hide;
        gizmo->activePart = c.selected;
        gizmo->singlePart = c.only;
        queue->add(gizmo.get());
        testing::GLCallLog log;
        queue->render(false, nullptr);
        EXPECT_EQ(log.count("glDrawElements"), c.draws) << c.name;
        EXPECT_EQ(log.count("glDepthFunc"), c.draws) << c.name << ": each pass sets its depth test";
        GLint func = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &func);
        EXPECT_EQ(func, GL_LEQUAL) << c.name << ": the visible pass comes last";
        queue->clear();
    }
}

} // namespace
} // namespace ZELK
