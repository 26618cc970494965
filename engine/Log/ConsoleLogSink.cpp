#include "Log/ConsoleLogSink.h"

#include <cstdio>

#include "platform/Console.h"

namespace ZELK {

void ConsoleLogSink::receiveLogMessage(const LogMessage& message)
{
    const std::string line = Log::formatLine(message);
    std::printf("%s", line.c_str());
}

void VSConsoleLogSink::receiveLogMessage(const LogMessage& message)
{
    const std::string line = Log::formatLine(message);
    platform::outputDebugString(line.c_str());
}

} // namespace ZELK
