#include "Debug/SwitchableProfiler.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Debug/CPUTimer.h"
#include "platform/PhysicsProfilerHook.h"
#include "platform/Profiler.h"

namespace ZELK {

namespace prof = platform::profiler;

std::atomic<bool> SwitchableProfiler::enabled_{false};

namespace {

// Descriptions by name, then line; the first creation for a pair fixes it (the file is not part of
// the key).
const prof::EventDescription* cachedDescription(const char* name, const char* file, uint32_t line,
                                                uint32_t color, uint32_t filter, uint32_t flags)
{
    static std::mutex mutex;
    static auto* cache = new std::map<std::string, std::map<uint32_t, const prof::EventDescription*>>;
    std::lock_guard<std::mutex> lock(mutex);
    const prof::EventDescription*& d = (*cache)[name ? name : ""][line];
    if (!d)
        d = prof::createDescription(name, file, line, color, filter, flags);
    return d;
}

// Forwards the physics library's stages to the profiler, one scope stack per thread.
class btPerformStatics : public platform::btIProfiler
{
public:
    void enterZone(const char* name) override
    {
        stack().push_back(
            std::make_unique<SwitchableProfiler>("_bullet_", 0, SwitchableProfiler::scope, name));
    }
    void leaveZone() override
    {
        if (!stack().empty())
            stack().pop_back();
    }

private:
    static std::vector<std::unique_ptr<SwitchableProfiler>>& stack()
    {
        thread_local std::vector<std::unique_ptr<SwitchableProfiler>> scopes;
        return scopes;
    }
};

btPerformStatics g_profilerHook;

} // namespace

SwitchableProfiler::SwitchableProfiler(const char* file, uint32_t line, int kind, const char* name,
                                       uint64_t categoryValue)
    : file_(file), line_(line), name_(name)
{
    if (!IsEnable())
        return;
    switch (kind) {
    case frame:
        startFrame();
        break;
    case function:
        event_ = std::make_unique<prof::Event>(cachedDescription(name, file, line, 0, 1, prof::IsCustomName));
        break;
    case scope:
        event_ = std::make_unique<prof::Event>(
            cachedDescription(name, file, line, 0, 1, prof::IsCustomName | prof::CopyName | prof::CopyFile));
        break;
    case event:
        event_ = std::make_unique<prof::Event>(prof::sharedDescription(name, file, line));
        break;
    case category:
        event_ = std::make_unique<prof::Event>(
            cachedDescription(name, file, line, static_cast<uint32_t>(categoryValue),
                              static_cast<uint32_t>(categoryValue >> 32), prof::IsCustomName));
        break;
    case thread:
        threadScope_ = std::make_unique<prof::ThreadScope>(name);
        break;
    default:
        break;
    }
}

SwitchableProfiler::~SwitchableProfiler()
{
    threadScope_.reset();
    event_.reset();
}

void SwitchableProfiler::startFrame()
{
    // The thread that draws frames registers itself once per process.
    static const prof::ThreadScope frameThread(name_);
    const uint32_t frameNumber = prof::nextFrame();
    event_ = std::make_unique<prof::Event>(prof::mainFrameDescription());
    event_->addTag("Frame", frameNumber);
}

void SwitchableProfiler::Enable(bool on)
{
    if (on == IsEnable())
        return;
    enabled_ = on;
    prof::setCapturing(on);
    platform::btSetProfiler(on ? &g_profilerHook : nullptr);
}

uint16_t SwitchableProfiler::GetListenPort()
{
    return prof::listenPort();
}

} // namespace ZELK
