#include "utils/log_process.h"

#include <cstdio>
#include <cstring>

namespace utils {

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

void LogProcessError(const char* expr, int line, const char* prettyFunction, const char* file)
{
    char name[256];
    QualifiedFunctionName(prettyFunction, name, sizeof name);
    std::fprintf(stderr, "LOG_PROCESS_ERROR(%s) at line %d in %s\n", expr, line, name);
}

void LogLogicWarning(const char* expr, int line, const char* prettyFunction, const char* file)
{
    char name[256];
    QualifiedFunctionName(prettyFunction, name, sizeof name);
    std::fprintf(stderr, "Editor logic warning (%s) at %s(%d)\n", expr, name, line);
}

} // namespace utils
