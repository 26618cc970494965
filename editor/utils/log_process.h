#pragma once

// The editor's failure reporting. A failed check writes one line on the engine log at INFO and
// leaves the function with its failure value; callers wrap calls in their own checks, so a failure
// leaves a chain of lines from the innermost check outwards.

namespace utils {

// Writes "LOG_PROCESS_ERROR(<expr>) at line <line> in <qualified function>\n" at INFO.
void LogProcessError(const char* expr, int line, const char* prettyFunction, const char* file);

// Writes "Editor logic warning (<expr>) at <qualified function>(<line>)\n" at WARNING.
void LogLogicWarning(const char* expr, int line, const char* prettyFunction, const char* file);

// "bool ns::Class::Method(const string&) const" -> "ns::Class::Method".
const char* QualifiedFunctionName(const char* prettyFunction, char* buffer, unsigned bufferSize);

} // namespace utils

// Leaves the function with a value-initialised result (false, null, 0, empty) when cond is false.
#define LOG_PROCESS_ERROR(cond)                                                                              \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            ::utils::LogProcessError(#cond, __LINE__, __PRETTY_FUNCTION__, __FILE__);                        \
            return {};                                                                                       \
        }                                                                                                    \
    } while (0)

// As LOG_PROCESS_ERROR, leaving with the given value (use `void()` in functions returning void).
#define LOG_PROCESS_ERROR_RET(cond, ret)                                                                     \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            ::utils::LogProcessError(#cond, __LINE__, __PRETTY_FUNCTION__, __FILE__);                        \
            return ret;                                                                                      \
        }                                                                                                    \
    } while (0)

// Unexpected protocol input: logs the warning and leaves with a value-initialised result.
#define LOG_LOGIC_WARNING(cond)                                                                              \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            ::utils::LogLogicWarning(#cond, __LINE__, __PRETTY_FUNCTION__, __FILE__);                        \
            return {};                                                                                       \
        }                                                                                                    \
    } while (0)

#define LOG_LOGIC_WARNING_RET(cond, ret)                                                                     \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            ::utils::LogLogicWarning(#cond, __LINE__, __PRETTY_FUNCTION__, __FILE__);                        \
            return ret;                                                                                      \
        }                                                                                                    \
    } while (0)
