#include <gtest/gtest.h>

#include "FrameTestFixture.h"
#include "Math/Box.h"
#include "Scene/CameraMain.h"
#include "Tessolator/SimpleGeometryRenderer.h"

namespace ZELK {
namespace {

using SimpleGeometry = testing::FrameTest;

TEST_F(SimpleGeometry, OptionsAlwaysBlendAndColoursAreStoredRedFirst)
{
    SimpleGeometryRenderer tested("Editor", 0, 1), overlay("Editor", 1, 1);
    EXPECT_EQ(tested.getOptions(), 2u);
    EXPECT_EQ(overlay.getOptions(), 3u);
    tested.drawLine({0, 0, 0}, {1, 2, 3}, 0x404142FF);
    ASSERT_EQ(tested.getVertices().size(), 2u);
    const uint8_t* bytes = tested.getVertices()[1].colour;
    EXPECT_EQ((std::vector<uint8_t>(bytes, bytes + 4)), (std::vector<uint8_t>{0x40, 0x41, 0x42, 0xFF}));
    EXPECT_FLOAT_EQ(tested.getVertices()[1].z, 3.0f);
}

TEST_F(SimpleGeometry, ShapesAppendTheirVertexCounts)
{
    struct Case
    {
        const char* name;
        std::function<void(SimpleGeometryRenderer&)> draw;
        size_t vertices;
    };
    const Box unit({0, 0, 0}, {1, 1, 1});
    const Case cases[] = {
        {"triangle",
         [](SimpleGeometryRenderer& r) {
             r.drawTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1);
         },
         6},
        {"rect",
         [](SimpleGeometryRenderer& r) {
             r.drawRect({0, 0, 0}, {1, 1, 0}, 1);
         },
         8},
        {"aabb",
         [](SimpleGeometryRenderer& r) {
             r.drawAABB({0, 0, 0}, {1, 1, 1}, 1);
         },
         24},
        {"box", [&](SimpleGeometryRenderer& r) { r.drawBox(unit, 1); }, 24},
        {"null box", [](SimpleGeometryRenderer& r) { r.drawBox(Box(), 1); }, 0},
        {"solid box", [&](SimpleGeometryRenderer& r) { r.drawSolidBox(unit, 1); }, 36},
        {"null solid box", [](SimpleGeometryRenderer& r) { r.drawSolidBox(Box(), 1); }, 0},
        {"circle",
         [](SimpleGeometryRenderer& r) {
             r.drawCircle({0, 0, 0}, 1, {0, 0, 1}, 1);
         },
         32},
        {"sphere",
         [](SimpleGeometryRenderer& r) {
             r.drawSphere({0, 0, 0}, 2, 1);
         },
         1488},
    };
    for (const Case& c : cases) {
        SimpleGeometryRenderer r("Editor", 0, 1);
        c.draw(r);
        EXPECT_EQ(r.getVertices().size(), c.vertices) << c.name;
    }
}

TEST_F(SimpleGeometry, BoxEdgesAndTransformsFollowTheCornerOrder)
{
    SimpleGeometryRenderer r("Editor", 0, 1);
    Matrix4 shift;
    shift[3][0] = 10;
    r.drawTransformedAABB({0, 0, 0}, {1, 2, 3}, shift, 1);
    const auto& v = r.getVertices();
    // The fourth edge along x runs at (hi.y, hi.z); the first along z from (lo.x, lo.y).
    EXPECT_FLOAT_EQ(v[6].x, 10);
    EXPECT_FLOAT_EQ(v[6].y, 2);
    EXPECT_FLOAT_EQ(v[7].x, 11);
    EXPECT_FLOAT_EQ(v[16].z, 0);
    EXPECT_FLOAT_EQ(v[17].z, 3);
    // The circle lies across its normal: a normal along z puts every point at the centre's z.
    SimpleGeometryRenderer circle("Editor", 0, 1);
    circle.drawCircle({0, 0, 5}, 2, {0, 0, 1}, 1);
    for (const auto& p : circle.getVertices())
        EXPECT_NEAR(p.z, 5.0f, 1e-5f);
    // The sphere's first point is on the lowest ring, its last on the upper pole.
    SimpleGeometryRenderer sphere("Editor", 0, 1);
    sphere.drawSphere({0, 0, 0}, 1, 1);
    EXPECT_FLOAT_EQ(sphere.getVertices()[0].y, -0.875f);
    EXPECT_FLOAT_EQ(sphere.getVertices().back().y, 1.0f);
}

TEST_F(SimpleGeometry, GridLinesTakeTheirColourAndWidthFromTheirOffset)
{
    CameraMain* camera = scene->getMainCamera();
    camera->setPosition({0, 30, 30});
    camera->setTarget({0, 0, 0});
    camera->update();
    Camera::setActive(camera);
    SimpleGeometryRenderer centre("Editor", 0, 1);
    centre.drawGrid({0, 0, 0}, 0, 0xFF0000FF);
    ASSERT_EQ(centre.getVertices().size(), 4u);
    EXPECT_EQ(centre.getVertices()[0].colour[0], 0x40);
    EXPECT_FLOAT_EQ(centre.getLineWidth(), 2.3f);
    SimpleGeometryRenderer plain("Editor", 0, 1);
    plain.drawGrid({0, 0, 0}, 2.5f, 0xFF0000FF);
    EXPECT_EQ(plain.getVertices().size(), 24u);
    for (const auto& p : plain.getVertices())
        EXPECT_EQ(p.colour[0], 0xFF);
    SimpleGeometryRenderer tenth("Editor", 0, 1);
    tenth.drawGrid({0, 0, 0}, 10, 0xFF0000FF);
    EXPECT_EQ(tenth.getVertices().front().colour[0], 0x90);
}

TEST_F(SimpleGeometry, GridSegmentsBehindTheCameraAreDropped)
{
    CameraMain* camera = scene->getMainCamera();
    camera->setPosition({0, 5, 0});
    camera->setTarget({0, 5, -10});
    camera->update();
    Camera::setActive(camera);
    SimpleGeometryRenderer r("Editor", 0, 1);
    r.drawGrid({0, 0, 50}, 1, 0xFF0000FF);
    EXPECT_TRUE(r.getVertices().empty());
    // Below the view (the bottom plane is not used) the grid is still drawn.
    r.drawGrid({0, 0, -20}, 1, 0xFF0000FF);
    EXPECT_FALSE(r.getVertices().empty());
}

TEST_F(SimpleGeometry, UploadAndSubmitQueueOneItemOnlyWithGeometry)
{
    SimpleGeometryRenderer first("Editor", 0, 1), second("Editor", 0, 3);
    first.drawLine({0, 0, 0}, {1, 1, 1}, 0xFFFFFFFF);
    first.setLineWidth(3.0f);
    first.upload();
    second.upload();
    const std::string a = first.getMaterial()->getName(), b = second.getMaterial()->getName();
    EXPECT_EQ(std::stoi(b.substr(b.rfind('-') + 1)), std::stoi(a.substr(a.rfind('-') + 1)) + 1);
    EXPECT_TRUE(first.hasGeometry());
    EXPECT_TRUE(first.getVertices().empty());
    first.submit();
    second.submit();
    ASSERT_EQ(queue("Editor")->getRenderables().size(), 1u);
    EXPECT_FLOAT_EQ(first.getMaterial()->getRasterizerState()->getDesc().lineWidth, 3.0f);
    EXPECT_EQ(first.getMaterial()->getDepthState()->getDesc().depthFunc, RenderState::CF_LESS_EQUAL);
    queue("Editor")->clearRenderables();
    // A frame without drawing drops the buffer and queues nothing.
    first.upload();
    EXPECT_FALSE(first.hasGeometry());
    first.submit();
    EXPECT_TRUE(queue("Editor")->getRenderables().empty());
}

} // namespace
} // namespace ZELK
