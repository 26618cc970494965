#include <QApplication>

#include <gmock/gmock.h>

#include <dlfcn.h>

// Editor tests run in one QApplication on Qt's offscreen platform, which opens no window. Given a
// display (./test.sh runs them under xvfb-run) it still makes OpenGL contexts through GLX.
int main(int argc, char** argv)
{
    // Mesa unloads its software driver when the last display connection closes, before the leak
    // check runs; kept loaded, the driver's process-lifetime allocations still name their library
    // and meet the suppressions.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine's context shares its frame textures with the views' contexts through Qt's global
    // share context, which exists only when asked for before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
