#include "widgets/quarrin_style.h"

#include <QApplication>

#include <gmock/gmock.h>

#include <cstdio>
#include <memory>

// The widget kit's screenshot tests: a real X display (xvfb-run), the xcb platform and the
// editor's style in its dark theme, as the program sets it up. Listing the tests (ctest's
// discovery) needs no display.
int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "The screenshot tests need an X display: run them under xvfb-run.\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    auto* style = new QuarrinStyle;
    style->setTheme(QuarrinStyle::Dark);
    QApplication::setStyle(style);
    return RUN_ALL_TESTS();
}
