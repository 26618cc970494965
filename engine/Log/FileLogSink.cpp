#include "Log/FileLogSink.h"

#include <ctime>

#include "Log/LogConfig.h"

namespace ZELK {

FileLogSink::FileLogSink()
{
    const LogConfig& config = Log::getConfig();
    const std::string path = Log::getLogPath() + config.fileName;
    if (config.append) {
        file_ = std::fopen(path.c_str(), "ab");
        if (file_)
            writeText("\n");
    } else {
        file_ = std::fopen(path.c_str(), "wb");
    }
    if (!file_)
        return;

    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char date[96];
    std::snprintf(date, sizeof date, "LOG DATE: %02d-%02d-%04d %02d:%02d:%02d \n", tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    const std::string rule(100, '-');
    writeText(rule + "\n" + date + rule + "\n");
}

FileLogSink::~FileLogSink()
{
    if (file_)
        std::fclose(file_);
}

void FileLogSink::receiveLogMessage(const LogMessage& message)
{
    if (file_)
        writeText(Log::formatLine(message));
}

// The file is a text file in the host's convention: every line break is stored as "\r\n".
void FileLogSink::writeText(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    std::fwrite(out.data(), 1, out.size(), file_);
    std::fflush(file_);
}

} // namespace ZELK
