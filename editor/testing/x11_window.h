#pragma once

// Finding, picturing and closing another program's top-level window on an X display, as a user's
// desktop would: for tests and benchmarks that run the program itself.

#include <QImage>

#include <string>

typedef struct _XDisplay Display;

namespace x11_window {

// The window titled title on the display, once it is mapped and painted larger than a stub;
// 0 when none appears within ms.
unsigned long WaitForWindow(Display* d, const std::string& title, int ms);

QImage Grab(Display* d, unsigned long window);

// Asks the window to close, as the title bar's close button does.
void Close(Display* d, unsigned long window);

} // namespace x11_window
