#include "x11_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace x11_window {

namespace {

// Windows of another program come and go while they are searched: a request about one that has
// just gone is no reason to end the process, as Xlib's default handler would.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

Window Find(Display* d, Window w, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = Find(d, children[i], title);
    if (children)
        XFree(children);
    return found;
}

} // namespace

unsigned long WaitForWindow(Display* d, const std::string& title, int ms)
{
    XSetErrorHandler(IgnoreErrors);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        if (Window w = Find(d, DefaultRootWindow(d), title)) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && a.width > 200)
                return w;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
    return 0;
}

QImage Grab(Display* d, unsigned long window)
{
    XWindowAttributes a{};
    XGetWindowAttributes(d, window, &a);
    XImage* x = XGetImage(d, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!x)
        return {};
    QImage image(a.width, a.height, QImage::Format_RGB32);
    for (int y = 0; y < a.height; ++y)
        for (int i = 0; i < a.width; ++i)
            image.setPixel(i, y, QRgb(XGetPixel(x, i, y)) | 0xff000000u);
    XDestroyImage(x);
    return image;
}

void Close(Display* d, unsigned long window)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &e);
    XFlush(d);
}

} // namespace x11_window
