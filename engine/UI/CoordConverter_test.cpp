#include "UI/CoordConverter.h"

#include <gtest/gtest.h>

#include "GUITestFixture.h"

namespace ZELK {
namespace {

class CoordConverterTest : public testing::GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        w = make("DefaultWindow", "w");
        w->SetArea(area(100, 50, 200, 100));
    }
    GUIWindow* w = nullptr;
};

TEST_F(CoordConverterTest, TwoAxisUnifiedFormsDropTheOffsetFractionAndSingleAxisFormsKeepIt)
{
    // Screen 640 x 480: half the width is 320.
    const Vector2 p = CoordConverter::screenToWindow(*w, UVector2(UDim(0.5f, 10.7f), UDim(0, 60.7f)));
    EXPECT_FLOAT_EQ(p.x, 230);
    EXPECT_FLOAT_EQ(p.y, 10);
    EXPECT_NEAR(CoordConverter::screenToWindowX(*w, UDim(0.5f, 10.7f)), 230.7f, 1e-4);
    const Vector2 s = CoordConverter::windowToScreen(*w, UVector2(UDim(0.5f, 0.9f), UDim(1, 0)));
    EXPECT_FLOAT_EQ(s.x, 200);
    EXPECT_FLOAT_EQ(s.y, 150);
    EXPECT_FLOAT_EQ(CoordConverter::windowToScreenY(*w, UDim(-0.025f, 0)), 47); // -2.5 rounds to -3
}

TEST_F(CoordConverterTest, RectanglesGoThereAndBack)
{
    const GUIRect r(5, 6, 70, 80);
    EXPECT_EQ(CoordConverter::windowToScreen3(*w, CoordConverter::screenToWindow3(*w, r)), r);
    URect half;
    half.max = UVector2(UDim(0.5f, 0), UDim(0.5f, 0));
    EXPECT_EQ(CoordConverter::windowToScreen2(*w, half), GUIRect(100, 50, 200, 100));
    EXPECT_EQ(CoordConverter::screenToWindow2(*w, half), GUIRect(-100, -50, 220, 190));
}

} // namespace
} // namespace ZELK
