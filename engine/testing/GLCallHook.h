#pragma once

// Counts the OpenGL calls the backend makes. OpenGL 1.1 entry points are interposed by
// definitions in the test executable that forward to the driver; newer ones are reached through
// GLEW's function pointers, which the log swaps for counting wrappers while it records.

#include <cstddef>
#include <string>
#include <vector>

namespace ZELK {
namespace testing {

class GLCallLog
{
public:
    // Starts recording (after the renderer initialised GLEW) and clears what was recorded.
    GLCallLog();
    ~GLCallLog();
    GLCallLog(const GLCallLog&) = delete;
    GLCallLog& operator=(const GLCallLog&) = delete;

    void clear();
    const std::vector<std::string>& calls() const;
    size_t count(const std::string& name) const;
    size_t total() const { return calls().size(); }
    // The calls joined by spaces, for failure messages.
    std::string text() const;

    static void record(const char* name);
};

} // namespace testing
} // namespace ZELK
