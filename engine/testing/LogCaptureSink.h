#pragma once

// A sink that keeps every message it receives, for tests. Read it after Log::flush().

#include <mutex>
#include <string>
#include <vector>

#include "Log/Log.h"

namespace ZELK {
namespace testing {

class RecordingSink : public LogSink
{
public:
    struct Store
    {
        std::mutex mutex;
        std::vector<LogMessage> messages;
    };

    explicit RecordingSink(std::shared_ptr<Store> store) : store_(std::move(store)) {}
    void receiveLogMessage(const LogMessage& message) override
    {
        std::lock_guard<std::mutex> lock(store_->mutex);
        store_->messages.push_back(message);
    }

private:
    std::shared_ptr<Store> store_;
};

// Registers a recording sink for its lifetime.
class ScopedLogRecorder
{
public:
    ScopedLogRecorder() : store_(std::make_shared<RecordingSink::Store>())
    {
        id_ = Log::addSink(std::make_unique<RecordingSink>(store_));
    }
    ~ScopedLogRecorder() { Log::removeSink(id_); }
    ScopedLogRecorder(const ScopedLogRecorder&) = delete;
    ScopedLogRecorder& operator=(const ScopedLogRecorder&) = delete;

    // Every message logged so far (drains the log first).
    std::vector<LogMessage> messages()
    {
        Log::flush();
        std::lock_guard<std::mutex> lock(store_->mutex);
        return store_->messages;
    }

    // True when some message's text contains the text.
    bool contains(const std::string& text)
    {
        for (const auto& m : messages())
            if (m.message.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    std::shared_ptr<RecordingSink::Store> store_;
    LogSinkId id_;
};

} // namespace testing
} // namespace ZELK
