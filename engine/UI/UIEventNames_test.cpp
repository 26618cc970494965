#include "UI/UIEventNames.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace ZELK {
namespace {

TEST(UIEventNames, TheTableHoldsTheTwentyThreeNamesInAlphabeticalOrder)
{
    const std::vector<std::string> expected{
        "ButtonClick",          "CheckStateChanged",  "EditTextInput",     "MotionRelease",
        "RadioStateChanged",    "ScrollCardClick",    "ScrollMoveChange",  "SizeChanged",
        "UIActionEnd",          "WindowClick",        "WindowDestroy",     "WindowDoubleClick",
        "WindowDragEnd",        "WindowDragStart",    "WindowDragging",    "WindowLongTouchEnd",
        "WindowLongTouchStart", "WindowScrollMove",   "WindowTextChanged", "WindowTouchDown",
        "WindowTouchMove",      "WindowTouchNullprt", "WindowTouchUp"};
    EXPECT_EQ(std::vector<std::string>(std::begin(UIEventNames), std::end(UIEventNames)), expected);
    EXPECT_STREQ(EVENT_WINDOW_TOUCH_NULLPRT, "WindowTouchNullprt");
}

} // namespace
} // namespace ZELK
