#pragma once

// Where the engine log's settings come from: the built-in settings the editor uses, and the
// configuration file "ZelkLog.cfg" read when the engine root starts the log itself.

#include <string>

#include "Log/Log.h"

namespace ZELK {

struct LogConfig
{
    std::string name = "ZelkLog"; // printed in every text line; "Main" once the log runs
    std::string fileName = "zelklog.txt";
    bool console = true;
    bool vsConsole = false;
    bool file = true;
    LogLevel level = LogLevel::Debug;
    bool timestamp = true;
    bool append = false;
};

// Console, debugger and file sinks, DEBUG, timestamps, a file named after the local time.
LogConfig makeBuiltInLogConfig();

// The file's starting values, then every line of the file at path in order. A file that cannot be
// opened leaves the starting values.
LogConfig loadLogConfig(const std::string& path);

// Applies one line of a configuration file.
void applyLogConfigLine(LogConfig& config, const std::string& line);

} // namespace ZELK
