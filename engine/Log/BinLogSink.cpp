#include "Log/BinLogSink.h"

namespace ZELK {

BinLogSink::BinLogSink(const std::string& path)
{
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        return;
    std::fwrite("QRPL", 1, 4, file_);
    writeInt(1, 4);
}

BinLogSink::~BinLogSink()
{
    if (file_)
        std::fclose(file_);
}

void BinLogSink::receiveLogMessage(const LogMessage& message)
{
    if (!file_)
        return;
    writeInt(static_cast<uint32_t>(message.level.value), 4);
    writeString(message.file);
    writeString(message.function);
    writeString(message.filePath);
    writeInt(static_cast<uint32_t>(message.line), 4);
    writeInt(static_cast<uint64_t>(message.timestamp), 8);
    // A crash must not lose the records before it.
    if (++unflushed_ >= kFlushEvery || message.level.value >= platform::kFatalLevelValue)
        flush();
}

void BinLogSink::flush()
{
    if (file_)
        std::fflush(file_);
    unflushed_ = 0;
}

void BinLogSink::writeInt(uint64_t value, int bytes)
{
    unsigned char out[8];
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
    std::fwrite(out, 1, static_cast<size_t>(bytes), file_);
}

void BinLogSink::writeString(const std::string& text)
{
    const size_t n = text.size() > 65535 ? 65535 : text.size();
    writeInt(n, 2);
    std::fwrite(text.data(), 1, n, file_);
}

} // namespace ZELK
