#pragma once

// The game and the kernel take keys as Windows virtual-key codes (letters and digits as their
// upper-case ASCII codes, VK_F1 = 0x70 and so on). This is the code of a Qt key event.

class QKeyEvent;

// The Windows virtual-key code of the event's key; 0 for a key without one.
int WindowsVirtualKey(const QKeyEvent* event);
