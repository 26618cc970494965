#include "platform/LogBackend.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <execinfo.h>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ThreadControl.h"

namespace platform {

namespace {

// The level filter: one switch per registered level value.
struct LevelSwitch
{
    int32_t value;
    std::atomic<bool> enabled;
};

LevelSwitch g_levels[] = {
    {100, {true}}, {300, {true}}, {500, {true}}, {800, {true}}, {1000, {true}},
};

LevelSwitch* findLevel(int32_t value)
{
    for (auto& l : g_levels)
        if (l.value == value)
            return &l;
    return nullptr;
}

std::atomic<size_t> g_maxMessageSize{2048};

thread_local bool tl_onSinkThread = false;

struct Item
{
    std::shared_ptr<const LogMessage> message;
    std::shared_ptr<std::promise<void>> flushed;
    bool stop = false;
};

// One sink with its own thread; messages are handled one at a time in the order they were queued.
class SinkRunner
{
public:
    explicit SinkRunner(std::unique_ptr<LogSink> sink, SinkId id) : sink_(std::move(sink))
    {
        thread_ = std::thread([this, id] { run(id); });
    }

    void push(Item item)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(item));
        }
        cv_.notify_one();
    }

    std::future<void> requestFlush()
    {
        auto promise = std::make_shared<std::promise<void>>();
        auto future = promise->get_future();
        push(Item{nullptr, std::move(promise)});
        return future;
    }

    void stopAndJoin()
    {
        push(Item{nullptr, nullptr, true});
        thread_.join();
    }

private:
    void run(SinkId id)
    {
        tl_onSinkThread = true;
        setCurrentThreadName("LogSink" + std::to_string(id));
        for (;;) {
            Item item;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                cv_.wait(lock, [this] { return !queue_.empty(); });
                item = std::move(queue_.front());
                queue_.pop_front();
            }
            // A failing sink loses its message, not its thread.
            try {
                if (item.message)
                    sink_->receiveLogMessage(*item.message);
                if (item.flushed || item.stop)
                    sink_->flush();
            } catch (...) {
            }
            if (item.flushed)
                item.flushed->set_value();
            if (item.stop)
                return;
        }
    }

    std::unique_ptr<LogSink> sink_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Item> queue_;
    std::thread thread_;
};

// The worker: created once, never destroyed (log calls may come from static destructors).
struct Worker
{
    std::mutex mutex;
    std::map<SinkId, std::unique_ptr<SinkRunner>> sinks;
    SinkId nextId = 1;
    std::atomic<size_t> sinkCount{0};
    std::function<std::string()> traceback;
};

std::atomic<Worker*> g_worker{nullptr};
std::mutex g_initMutex;

std::string stackDump()
{
    void* frames[64];
    int n = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, n);
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += symbols ? symbols[i] : "?";
        text += '\n';
    }
    std::free(symbols);
    return text;
}

void deliver(LogMessage message)
{
    Worker* worker = g_worker.load(std::memory_order_acquire);
    const bool fatal = message.level.value >= kFatalLevelValue;
    // Without any sink (before the log starts) messages are not lost: they go to standard error.
    if (!worker || !worker->sinkCount.load(std::memory_order_acquire)) {
        std::fprintf(stderr, "%s %s:%d: %s\n", message.level.text, message.file.c_str(), message.line,
                     message.message.c_str());
        return;
    }
    if (fatal) {
        message.message += "\n*******\tSTACKDUMP *******\n";
        message.message += stackDump();
        std::function<std::string()> traceback;
        {
            std::lock_guard<std::mutex> lock(worker->mutex);
            traceback = worker->traceback;
        }
        if (traceback)
            message.message += traceback();
    }
    auto shared = std::make_shared<const LogMessage>(std::move(message));
    {
        std::lock_guard<std::mutex> lock(worker->mutex);
        for (auto& entry : worker->sinks)
            entry.second->push(Item{shared, nullptr});
    }
    // A fatal message is written out before the caller goes on, so a crash after it loses nothing.
    // The back end does not end the process: the caller decides what follows.
    if (fatal)
        drainAllSinks();
}

LogMessage makeMessage(const char* filePath, int line, const char* function, const LogLevel& level)
{
    LogMessage m;
    m.level = level;
    m.filePath = filePath ? filePath : "";
    m.file = shortFileName(m.filePath);
    m.line = line;
    m.function = function ? function : "";
    m.timestamp = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
    return m;
}

} // namespace

std::string shortFileName(const std::string& path)
{
    size_t pos = path.find_last_of("/\\(");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

bool logLevelEnabled(const LogLevel& level)
{
    if (const LevelSwitch* l = findLevel(level.value))
        return l->enabled.load(std::memory_order_relaxed);
    return level.value >= kFatalLevelValue; // the back end's own fatal kinds always pass
}

void setHighest(const LogLevel& level)
{
    if (!findLevel(level.value))
        return;
    for (auto& l : g_levels)
        l.enabled = l.value >= level.value;
}

void enableLevel(const LogLevel& level)
{
    if (LevelSwitch* l = findLevel(level.value))
        l->enabled = true;
}

void disableLevel(const LogLevel& level)
{
    if (LevelSwitch* l = findLevel(level.value))
        l->enabled = false;
}

void enableAllLevels()
{
    for (auto& l : g_levels)
        l.enabled = true;
}

void disableAllLevels()
{
    for (auto& l : g_levels)
        l.enabled = false;
}

void setMaxMessageSize(size_t size)
{
    g_maxMessageSize = size < 2 ? 2 : size;
}

size_t maxMessageSize()
{
    return g_maxMessageSize;
}

void capturef(const char* filePath, int line, const char* function, const LogLevel& level, const char* format,
              va_list args)
{
    LogMessage m = makeMessage(filePath, line, function, level);
    std::vector<char> buffer(g_maxMessageSize);
    int n = std::vsnprintf(buffer.data(), buffer.size(), format ? format : "", args);
    if (n < 0) {
        m.message.clear();
    } else {
        m.message.assign(buffer.data());
        if (static_cast<size_t>(n) >= buffer.size())
            m.message += "[...truncated...]";
    }
    deliver(std::move(m));
}

void captureText(const char* filePath, int line, const char* function, const LogLevel& level,
                 std::string text)
{
    LogMessage m = makeMessage(filePath, line, function, level);
    m.message = std::move(text);
    deliver(std::move(m));
}

void initializeLogging()
{
    std::lock_guard<std::mutex> lock(g_initMutex);
    if (g_worker.load())
        return;
    g_worker.store(new Worker, std::memory_order_release);
    // Whatever was captured before exit reaches its files.
    std::atexit(drainAllSinks);
}

bool loggingInitialized()
{
    return g_worker.load() != nullptr;
}

SinkId addSink(std::unique_ptr<LogSink> sink)
{
    initializeLogging();
    Worker* worker = g_worker.load();
    std::lock_guard<std::mutex> lock(worker->mutex);
    SinkId id = worker->nextId++;
    worker->sinks.emplace(id, std::make_unique<SinkRunner>(std::move(sink), id));
    worker->sinkCount = worker->sinks.size();
    return id;
}

void removeSink(SinkId id)
{
    Worker* worker = g_worker.load();
    if (!worker)
        return;
    std::unique_ptr<SinkRunner> runner;
    {
        std::lock_guard<std::mutex> lock(worker->mutex);
        auto it = worker->sinks.find(id);
        if (it == worker->sinks.end())
            return;
        runner = std::move(it->second);
        worker->sinks.erase(it);
        worker->sinkCount = worker->sinks.size();
    }
    runner->stopAndJoin();
}

void drainAllSinks()
{
    Worker* worker = g_worker.load();
    // A sink thread cannot wait for itself; a message logged by a sink is drained later.
    if (!worker || tl_onSinkThread)
        return;
    std::vector<std::future<void>> pending;
    {
        std::lock_guard<std::mutex> lock(worker->mutex);
        for (auto& entry : worker->sinks)
            pending.push_back(entry.second->requestFlush());
    }
    for (auto& f : pending)
        f.wait();
}

void setTracebackProvider(std::function<std::string()> provider)
{
    initializeLogging();
    Worker* worker = g_worker.load();
    std::lock_guard<std::mutex> lock(worker->mutex);
    worker->traceback = std::move(provider);
}

} // namespace platform
