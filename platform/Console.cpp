#include "platform/Console.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

bool debuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 10, "TracerPid:") == 0)
            return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
    return false;
}

} // namespace

void setConsoleTextAttribute(uint16_t attribute)
{
    static const bool terminal = isatty(STDOUT_FILENO) == 1;
    if (!terminal)
        return;
    // Console colour bits: 1 blue, 2 green, 4 red; ANSI orders them red, green, blue.
    const int bgr = attribute & 0x07;
    const int ansi = ((bgr & 1) << 2) | (bgr & 2) | ((bgr & 4) >> 2);
    std::printf("\033[%d;%dm", (attribute & 0x08) ? 1 : 0, 30 + ansi);
}

void outputDebugString(const char* text)
{
    static const bool attached = debuggerAttached();
    if (attached && text)
        std::fputs(text, stderr);
}

} // namespace platform
