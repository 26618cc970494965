#pragma once

// Asynchronous log back end: a level filter, message capture with a size limit, and a worker that
// hands every accepted message to each registered sink on that sink's own thread, in capture order.
// A synchronous drain waits until every sink has written what was captured before it; the fatal
// path, process exit and tests use it.

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct LogLevel
{
    int32_t value;
    const char* text;

    static const LogLevel Debug;
    static const LogLevel Info;
    static const LogLevel Warning;
    static const LogLevel Error;
    static const LogLevel Fatal;
    // The back end's own fatal kinds; they are not part of the level filter.
    static const LogLevel Contract;
    static const LogLevel FatalSignal;
    static const LogLevel FatalException;
};

inline const LogLevel LogLevel::Debug{100, "DEBUG"};
inline const LogLevel LogLevel::Info{300, "INFO"};
inline const LogLevel LogLevel::Warning{500, "WARNING"};
inline const LogLevel LogLevel::Error{800, "ERROR"};
inline const LogLevel LogLevel::Fatal{1000, "FATAL"};
inline const LogLevel LogLevel::Contract{2000, "CONTRACT"};
inline const LogLevel LogLevel::FatalSignal{2001, "FATAL_SIGNAL"};
inline const LogLevel LogLevel::FatalException{2002, "FATAL_EXCEPTION"};

// Levels compare by value only.
inline bool operator==(const LogLevel& a, const LogLevel& b)
{
    return a.value == b.value;
}
inline bool operator!=(const LogLevel& a, const LogLevel& b)
{
    return a.value != b.value;
}
inline bool operator<(const LogLevel& a, const LogLevel& b)
{
    return a.value < b.value;
}

// Messages at or above this value are fatal: they carry a stack dump and are drained at once.
constexpr int32_t kFatalLevelValue = 1000;

struct LogMessage
{
    LogLevel level;
    std::string file;     // the source path after its last '/', '\\' or '('
    std::string filePath; // the source path as the log site passed it
    int32_t line = 0;
    std::string function;
    std::string message;
    int64_t timestamp = 0; // nanoseconds of the monotonic clock at capture
};

// Part of a source path after its last '/', '\\' or '('.
std::string shortFileName(const std::string& path);

class LogSink
{
public:
    virtual ~LogSink() = default;
    virtual void receiveLogMessage(const LogMessage& message) = 0;
    // Called on the sink's thread by a drain, after every earlier message was received.
    virtual void flush() {}
};

using SinkId = uint64_t;

// Level filter. All five engine levels are registered and enabled at start.
bool logLevelEnabled(const LogLevel& level);
void setHighest(const LogLevel& level);
void enableLevel(const LogLevel& level);
void disableLevel(const LogLevel& level);
void enableAllLevels();
void disableAllLevels();

// Printf captures are cut at this many characters and marked "[...truncated...]".
void setMaxMessageSize(size_t size);
size_t maxMessageSize();

// Capturing. The level test is the caller's (so a disabled level costs only that test).
void capturef(const char* filePath, int line, const char* function, const LogLevel& level, const char* format,
              va_list args);
void captureText(const char* filePath, int line, const char* function, const LogLevel& level,
                 std::string text);

// The worker exists from the first call to initializeLogging and lives until the process ends;
// sinks live as long as it. Captures made while no worker exists go to standard error.
void initializeLogging();
bool loggingInitialized();
SinkId addSink(std::unique_ptr<LogSink> sink);
// Drains the sink, then destroys it.
void removeSink(SinkId id);
// Waits until every sink has received and flushed every message captured before the call.
void drainAllSinks();

// Text appended to fatal messages after the native stack dump (for example a script traceback).
void setTracebackProvider(std::function<std::string()> provider);

} // namespace platform
