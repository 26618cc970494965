#pragma once

// Captures the editor's log lines while it lives, so tests can match the texts the check macros
// write (match texts, never line numbers).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line written since the capture began, without line ends.
    std::vector<std::string> Lines();
    // Whether some line holds text.
    bool Contains(const std::string& text) const;

    struct Store;

private:
    std::shared_ptr<Store> store_;
    uint64_t sinkId_ = 0;
};
