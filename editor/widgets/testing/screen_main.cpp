#include "widgets/quarrin_style.h"

#include <QApplication>

#include <gmock/gmock.h>

// The widget kit's screenshot tests: a real X display (xvfb-run), the xcb platform and the
// editor's style in its dark theme, as the program sets it up.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    auto* style = new QuarrinStyle;
    style->setTheme(QuarrinStyle::Dark);
    QApplication::setStyle(style);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
