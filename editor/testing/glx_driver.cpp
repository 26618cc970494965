#include "glx_driver.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

void KeepGlxDriverLoaded()
{
    static Display* display = XOpenDisplay(nullptr);
    int count = 0;
    if (display)
        XFree(glXChooseFBConfig(display, DefaultScreen(display), nullptr, &count));
}
