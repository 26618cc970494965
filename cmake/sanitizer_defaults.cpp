// Linked into every test executable of the sanitizer build, so the suppressions hold however the
// executable is started (ctest, test discovery, or by hand).
extern "C" {

// Leaks inside third-party libraries we do not own: Mesa, fontconfig, X and Qt's platform plugins
// keep process-lifetime allocations that they never free.
const char* __lsan_default_suppressions()
{
    return "leak:libGLX_mesa\n"
           "leak:libGL.so\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libqoffscreen\n"
           "leak:libqxcb\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QGuiApplicationPrivate::createPlatformIntegration\n";
}

const char* __asan_default_options()
{
    return "detect_leaks=1:detect_stack_use_after_return=0";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
}
