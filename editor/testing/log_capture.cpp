#include "log_capture.h"

#include <mutex>
#include <sstream>

#include "Log/Log.h"

// The lines come from a sink on the engine log; reading drains the log first, so every line
// written before the read is there.
struct LogCapture::Store
{
    std::mutex mutex;
    std::vector<std::string> lines;
};

namespace {

class CaptureSink : public ZELK::LogSink
{
public:
    explicit CaptureSink(std::shared_ptr<LogCapture::Store> store) : store_(std::move(store)) {}

    void receiveLogMessage(const ZELK::LogMessage& message) override
    {
        std::istringstream in(message.message);
        std::lock_guard<std::mutex> lock(store_->mutex);
        for (std::string line; std::getline(in, line);)
            store_->lines.push_back(line);
    }

private:
    std::shared_ptr<LogCapture::Store> store_;
};

} // namespace

LogCapture::LogCapture() : store_(std::make_shared<Store>())
{
    sinkId_ = ZELK::Log::addSink(std::make_unique<CaptureSink>(store_));
}

LogCapture::~LogCapture()
{
    ZELK::Log::removeSink(sinkId_);
}

std::vector<std::string> LogCapture::Lines()
{
    ZELK::Log::flush();
    std::lock_guard<std::mutex> lock(store_->mutex);
    return store_->lines;
}

bool LogCapture::Contains(const std::string& text) const
{
    ZELK::Log::flush();
    std::lock_guard<std::mutex> lock(store_->mutex);
    for (const std::string& line : store_->lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}
