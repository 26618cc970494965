#pragma once

// The two console sinks: standard output and the debugger's output.

#include "Log/Log.h"

namespace ZELK {

class ConsoleLogSink : public LogSink
{
public:
    void receiveLogMessage(const LogMessage& message) override;
};

class VSConsoleLogSink : public LogSink
{
public:
    void receiveLogMessage(const LogMessage& message) override;
};

} // namespace ZELK
