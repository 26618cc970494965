#include "utils/log_process.h"

#include "Log/Log.h"

namespace utils {

const char* QualifiedFunctionName(const char* pretty, char* buffer, unsigned bufferSize)
{
    return ZELK::QualifiedFunctionName(pretty, buffer, bufferSize);
}

void LogProcessError(const char* expr, int line, const char* prettyFunction, const char* file)
{
    char name[256];
    QualifiedFunctionName(prettyFunction, name, sizeof name);
    ZELK::Log::capture(file, line, name, ZELK::LogLevel::Info, "LOG_PROCESS_ERROR(%s) at line %d in %s\n",
                       expr, line, name);
}

void LogLogicWarning(const char* expr, int line, const char* prettyFunction, const char* file)
{
    char name[256];
    QualifiedFunctionName(prettyFunction, name, sizeof name);
    ZELK::Log::capture(file, line, name, ZELK::LogLevel::Warning, "Editor logic warning (%s) at %s(%d)\n",
                       expr, name, line);
}

} // namespace utils
