#pragma once

// The binary log: "QRPL", version 1, then one record per message with its level, source file name,
// function, source path, line and timestamp (little-endian; the message text is not stored).

#include <cstdint>
#include <cstdio>
#include <string>

#include "Log/Log.h"

namespace ZELK {

class BinLogSink : public LogSink
{
public:
    // Records are written out at least this often, and at once for fatal messages.
    static constexpr unsigned kFlushEvery = 64;

    explicit BinLogSink(const std::string& path);
    ~BinLogSink() override;
    BinLogSink(const BinLogSink&) = delete;
    BinLogSink& operator=(const BinLogSink&) = delete;

    void receiveLogMessage(const LogMessage& message) override;
    void flush() override;

private:
    void writeInt(uint64_t value, int bytes);
    void writeString(const std::string& text);

    std::FILE* file_ = nullptr;
    unsigned unflushed_ = 0;
};

} // namespace ZELK
