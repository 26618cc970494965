#include <QApplication>

#include <gmock/gmock.h>

// Editor tests run in one QApplication. With a display (./test.sh runs them under xvfb-run) they use
// it, so OpenGL contexts can be made; without one they fall back to Qt's offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
