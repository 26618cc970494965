#include "Log/Log.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include <lauxlib.h>
#include <lua.h>

#include "Debug/SwitchableProfiler.h"
#include "Log/BinLogSink.h"
#include "Log/ConsoleLogSink.h"
#include "Log/FileLogSink.h"
#include "Log/LogConfig.h"
#include "Object/Root.h"
#include "Util/PathUtil.h"
#include "platform/Console.h"

namespace ZELK {

namespace {

struct LogState
{
    std::mutex mutex;
    bool initialised = false;
    LogConfig config;
    std::string logPath;
    std::atomic<bool> engineLinesOff{false};
    std::atomic<bool> luaLinesOff{false};
    lua_State* luaState = nullptr;
    std::thread::id luaThread;
};

LogState& state()
{
    // Never destroyed: sinks format lines until the process ends.
    static LogState* s = new LogState;
    return *s;
}

uint16_t consoleAttribute(const LogLevel& level)
{
    switch (level.value) {
    case 100:
        return 0x0A;
    case 500:
        return 0x0E;
    case 800:
    case 1000:
        return 0x0C;
    default:
        return 0x0F;
    }
}

std::string joinConfigPath(const std::string& folder, const std::string& file)
{
    if (folder.empty() || file.empty())
        return folder + file;
    const char last = folder.back();
    return (last == '/' || last == '\\') ? folder + file : folder + "/" + file;
}

int tracebackOf(lua_State* L)
{
    // Level 1: the function that was running when the traceback was asked for, not this helper.
    luaL_traceback(L, L, "\n", 1);
    return 1;
}

} // namespace

void Log::setLogPath(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().logPath = folder;
}

std::string Log::getLogPath()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().logPath;
}

void Log::init(const std::string& configFile, const std::string& folder, bool useBuiltInSettings)
{
    LogState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.initialised)
            return;
    }
    const std::string path =
        PathUtil::IsAbsolutePath(configFile.c_str()) ? configFile : joinConfigPath(folder, configFile);
    platform::initializeLogging();

    LogConfig config = useBuiltInSettings ? makeBuiltInLogConfig() : loadLogConfig(path);
    config.name = "Main";
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.config = config;
    }
    setHighest(config.level);

    if (config.console)
        addSink(std::make_unique<ConsoleLogSink>());
    if (config.vsConsole)
        addSink(std::make_unique<VSConsoleLogSink>());
    if (config.file)
        addSink(std::make_unique<FileLogSink>());
    const char* binPath = std::getenv("QRP_BIN_LOG");
    if (binPath && *binPath)
        addSink(std::make_unique<BinLogSink>(binPath));

    platform::setTracebackProvider(&Log::luaTraceback);

    std::lock_guard<std::mutex> lock(s.mutex);
    s.initialised = true;
}

bool Log::isInitialised()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().initialised;
}

const LogConfig& Log::getConfig()
{
    return state().config;
}

LogLevel Log::convertLevel(const std::string& name)
{
    for (const LogLevel* level :
         {&LogLevel::Debug, &LogLevel::Info, &LogLevel::Warning, &LogLevel::Error, &LogLevel::Fatal})
        if (name == level->text)
            return *level;
    return LogLevel::Info;
}

void Log::setEngineLinesOff(bool off)
{
    state().engineLinesOff = off;
}
bool Log::isEngineLinesOff()
{
    return state().engineLinesOff;
}
void Log::setLuaLinesOff(bool off)
{
    state().luaLinesOff = off;
}
bool Log::isLuaLinesOff()
{
    return state().luaLinesOff;
}

void Log::capture(const char* filePath, int line, const char* function, const LogLevel& level,
                  const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vcapture(filePath, line, function, level, format, args);
    va_end(args);
}

void Log::vcapture(const char* filePath, int line, const char* function, const LogLevel& level,
                   const char* format, va_list args)
{
    if (isEnabled(level))
        platform::capturef(filePath, line, function, level, format, args);
}

void Log::captureSite(const char* filePath, int line, const char* prettyFunction, const LogLevel& level,
                      const char* format, ...)
{
    if (!isEnabled(level))
        return;
    char name[256];
    QualifiedFunctionName(prettyFunction, name, sizeof name);
    va_list args;
    va_start(args, format);
    platform::capturef(filePath, line, name, level, format, args);
    va_end(args);
}

void Log::logv(const LogLevel& level, const char* format, va_list args)
{
    char small[255];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n >= 0 && n < static_cast<int>(sizeof small)) {
        if (isEnabled(level))
            platform::captureText(__FILE__, __LINE__, "ZELK::Log::logv", level, small);
        return;
    }
    std::vector<char> buffer;
    for (size_t size = 512;; size *= 2) {
        buffer.assign(size, '\0');
        va_copy(copy, args);
        n = std::vsnprintf(buffer.data(), size - 1, format, copy);
        va_end(copy);
        if (n < 0 || static_cast<size_t>(n) < size - 1)
            break;
    }
    if (isEnabled(level))
        platform::captureText(__FILE__, __LINE__, "ZELK::Log::logv", level, n < 0 ? "" : buffer.data());
}

std::string Log::formatLine(const LogMessage& message)
{
    return formatLine(message, state().config);
}

std::string Log::formatLine(const LogMessage& message, const LogConfig& config)
{
    const LogState& s = state();
    const std::string& text = message.message;
    const bool scriptLine = text.size() >= 5 && text.find("[Lua]") != std::string::npos;
    if (scriptLine ? s.luaLinesOff.load() : s.engineLinesOff.load())
        return {};

    platform::setConsoleTextAttribute(consoleAttribute(message.level));

    std::string line = "(" + config.name + ") ";
    if (config.timestamp) {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "[%04d-%02d-%02d %02d:%02d:%02d] ", tm.tm_year + 1900,
                      tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
        line += stamp;
    }
    line += "[";
    line += message.level.text;
    line += "]: ";
    line += text;
    line += "\n";
    return line;
}

void Log::initSynchronousLog()
{
    SwitchableProfiler profile(__FILE__, __LINE__, SwitchableProfiler::function,
                               "ZELK::Log::initSynchronousLog");
    const Root* root = Root::getSingletonPtr();
    if (!root)
        return;
    PathUtil::ClearDir((root->getWriteablePath() + "synchronous.log").c_str());
}

std::string Log::getLogFilePath()
{
    const Root* root = Root::getSingletonPtr();
    return (root ? root->getWriteablePath() : std::string()) + getConfig().fileName;
}

void Log::setLuaState(lua_State* L)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().luaState = L;
    state().luaThread = std::this_thread::get_id();
}

std::string Log::luaTraceback()
{
    lua_State* L;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        L = state().luaState;
        // A script state belongs to one thread; another thread must not walk its stack.
        if (!L || state().luaThread != std::this_thread::get_id())
            return {};
    }
    std::string text;
    lua_pushcfunction(L, &tracebackOf);
    if (lua_pcall(L, 0, 1, 0) == LUA_OK) {
        size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        if (s)
            text.assign(s, len);
    }
    lua_pop(L, 1);
    return text.empty() ? text : text + "\n";
}

LogSinkId Log::addSink(std::unique_ptr<LogSink> sink)
{
    return platform::addSink(std::move(sink));
}

void Log::removeSink(LogSinkId id)
{
    platform::removeSink(id);
}

void Log::flush()
{
    platform::drainAllSinks();
}

const char* QualifiedFunctionName(const char* pretty, char* buffer, unsigned bufferSize)
{
    if (!pretty || bufferSize == 0)
        return "";
    // The parameter list starts at the first '(' outside template brackets, except the one of
    // "operator()" itself; the name starts after the last blank before it at depth 0.
    const char* end = nullptr;
    const char* begin = pretty;
    int depth = 0;
    for (const char* p = pretty; *p; ++p) {
        if (*p == '<') {
            if (!(p >= pretty + 8 && std::strncmp(p - 8, "operator", 8) == 0))
                ++depth;
        } else if (*p == '>') {
            if (depth > 0)
                --depth;
        } else if (depth == 0 && *p == ' ') {
            begin = p + 1;
        } else if (depth == 0 && *p == '(') {
            if (p >= pretty + 8 && std::strncmp(p - 8, "operator", 8) == 0 && p[1] == ')') {
                ++p;
                continue;
            }
            end = p;
            break;
        }
    }
    if (!end)
        end = pretty + std::strlen(pretty);
    if (begin > end)
        begin = pretty;
    while (*begin == '*' || *begin == '&')
        ++begin;
    size_t n = static_cast<size_t>(end - begin);
    if (n >= bufferSize)
        n = bufferSize - 1;
    std::memcpy(buffer, begin, n);
    buffer[n] = '\0';
    return buffer;
}

} // namespace ZELK
