#pragma once

// The text log file: a header with the start date, then one line per message. Line breaks are
// written as carriage return and line feed, and the file is flushed after every line.

#include <cstdio>

#include "Log/Log.h"

namespace ZELK {

class FileLogSink : public LogSink
{
public:
    // Opens "<log folder><active file name>" and writes the header; a file that cannot be opened
    // leaves the sink silent.
    FileLogSink();
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;

    void receiveLogMessage(const LogMessage& message) override;

private:
    void writeText(const std::string& text);

    std::FILE* file_ = nullptr;
};

} // namespace ZELK
