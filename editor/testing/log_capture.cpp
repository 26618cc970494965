#include "log_capture.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

// The log lines go to stderr for now: stderr is redirected into a temporary file while the capture
// lives.
LogCapture::LogCapture()
{
    std::fflush(stderr);
    char name[] = "/tmp/mw_log_capture_XXXXXX";
    captureFd_ = mkstemp(name);
    if (captureFd_ < 0)
        std::abort();
    unlink(name);
    savedFd_ = dup(STDERR_FILENO);
    dup2(captureFd_, STDERR_FILENO);
}

LogCapture::~LogCapture()
{
    std::fflush(stderr);
    dup2(savedFd_, STDERR_FILENO);
    close(savedFd_);
    close(captureFd_);
}

std::string LogCapture::Text() const
{
    std::fflush(stderr);
    std::string text;
    char buf[4096];
    off_t offset = 0;
    for (ssize_t n; (n = pread(captureFd_, buf, sizeof buf, offset)) > 0; offset += n)
        text.append(buf, static_cast<size_t>(n));
    return text;
}

std::vector<std::string> LogCapture::Lines()
{
    std::vector<std::string> lines;
    std::istringstream in(Text());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool LogCapture::Contains(const std::string& text) const
{
    std::istringstream in(Text());
    for (std::string line; std::getline(in, line);) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}
