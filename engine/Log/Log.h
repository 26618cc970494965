#pragma once

// The process-wide engine log. Every layer logs through it: a call names its level, source file,
// line and qualified function and carries a printf-style message. The back end filters by level
// and hands each accepted message to every sink on the sink's own thread.
//
// Log sites use the macros at the end of this file:
//     ZELK_LOG_INFO("Loaded %s in %d ms", name, ms);

#include <cstdarg>
#include <memory>
#include <string>

#include "platform/LogBackend.h"

struct lua_State;

namespace ZELK {

using LogLevel = platform::LogLevel;
using LogMessage = platform::LogMessage;
using LogSink = platform::LogSink;
using LogSinkId = platform::SinkId;

struct LogConfig;

class Log
{
public:
    // The folder the file sink writes into; used unchanged, so it must end with a separator.
    static void setLogPath(const std::string& folder);
    static std::string getLogPath();

    // Starts the log once per process; later calls do nothing. A relative configFile is looked up
    // in folder. With useBuiltInSettings the file is not read.
    static void init(const std::string& configFile, const std::string& folder, bool useBuiltInSettings);
    static bool isInitialised();
    static const LogConfig& getConfig();

    // "DEBUG", "INFO", "WARNING", "ERROR", "FATAL" (exact case); anything else is INFO.
    static LogLevel convertLevel(const std::string& name);

    // Level filter.
    static bool isEnabled(const LogLevel& level) { return platform::logLevelEnabled(level); }
    static void setHighest(const LogLevel& level) { platform::setHighest(level); }
    static void enable(const LogLevel& level) { platform::enableLevel(level); }
    static void disable(const LogLevel& level) { platform::disableLevel(level); }
    static void enableAll() { platform::enableAllLevels(); }
    static void disableAll() { platform::disableAllLevels(); }

    // Line switches of the text sinks: lines containing "[Lua]" are script lines, others engine lines.
    static void setEngineLinesOff(bool off);
    static bool isEngineLinesOff();
    static void setLuaLinesOff(bool off);
    static bool isLuaLinesOff();

    // Captures a printf-style message; function is the qualified function name.
    static void capture(const char* filePath, int line, const char* function, const LogLevel& level,
                        const char* format, ...) __attribute__((format(printf, 5, 6)));
    static void vcapture(const char* filePath, int line, const char* function, const LogLevel& level,
                         const char* format, va_list args);
    // As capture, with the compiler's pretty function signature reduced to the qualified name.
    static void captureSite(const char* filePath, int line, const char* prettyFunction, const LogLevel& level,
                            const char* format, ...) __attribute__((format(printf, 5, 6)));

    // Formats with a growing buffer and logs the whole text at the level.
    static void logv(const LogLevel& level, const char* format, va_list args);

    // The line the console, debugger and file sinks write; empty when a line switch drops it.
    static std::string formatLine(const LogMessage& message);
    static std::string formatLine(const LogMessage& message, const LogConfig& config);

    // Empties "<writable path>synchronous.log" when it is a folder.
    static void initSynchronousLog();
    // The engine root's writable path followed by the active file name.
    static std::string getLogFilePath();

    // The script state whose call stack is appended to fatal messages.
    static void setLuaState(lua_State* L);
    static std::string luaTraceback();

    // Extra sinks and a synchronous drain: waits until every sink has written what was logged
    // before the call.
    static LogSinkId addSink(std::unique_ptr<LogSink> sink);
    static void removeSink(LogSinkId id);
    static void flush();
};

// "bool ns::Class::Method(const string&) const" -> "ns::Class::Method".
const char* QualifiedFunctionName(const char* prettyFunction, char* buffer, unsigned bufferSize);

} // namespace ZELK

#define ZELK_LOG(level, ...)                                                                                 \
    do {                                                                                                     \
        if (::ZELK::Log::isEnabled(level))                                                                   \
            ::ZELK::Log::captureSite(__FILE__, __LINE__, __PRETTY_FUNCTION__, level, __VA_ARGS__);           \
    } while (0)

#define ZELK_LOG_DEBUG(...) ZELK_LOG(::ZELK::LogLevel::Debug, __VA_ARGS__)
#define ZELK_LOG_INFO(...) ZELK_LOG(::ZELK::LogLevel::Info, __VA_ARGS__)
#define ZELK_LOG_WARNING(...) ZELK_LOG(::ZELK::LogLevel::Warning, __VA_ARGS__)
#define ZELK_LOG_ERROR(...) ZELK_LOG(::ZELK::LogLevel::Error, __VA_ARGS__)
#define ZELK_LOG_FATAL(...) ZELK_LOG(::ZELK::LogLevel::Fatal, __VA_ARGS__)
