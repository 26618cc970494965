#pragma once

// The engine root: one per process, constructed by its host. This holds the settings that the log
// and the request threads read from it.

#include <cstdint>
#include <string>

#include "Render/RenderSettings.h"

#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class Timer;

class Root
{
public:
    Root();
    ~Root();
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;

    static Root* getSingletonPtr();

    // The engine's root folder; a separator is appended to a non-empty path that lacks one.
    void setRootPath(const String& path)
    {
        rootPath_ = path;
        if (!rootPath_.empty() && rootPath_.back() != '/' && rootPath_.back() != '\\')
            rootPath_ += '/';
    }
    const String& getRootPath() const { return rootPath_; }
    // The current game's folder (script "getGamePath", "setGamePath").
    void setGamePath(const String& path) { gamePath_ = path; }
    const String& getGamePath() const { return gamePath_; }
    // Where downloaded resources are kept under their MD5 names.
    void setResCachePath(const String& path) { resCachePath_ = path; }
    const String& getResCachePath() const { return resCachePath_; }

    // The host's writable folder; the same text becomes the engine log's folder.
    void setWriteablePath(const std::string& path);
    const std::string& getWriteablePath() const { return writeablePath_; }

    // Appended to the time-stamped log file name when not empty.
    void setLogFileSuffix(const std::string& suffix) { logFileSuffix_ = suffix; }
    const std::string& getLogFileSuffix() const { return logFileSuffix_; }

    // True when the host has started the engine log itself.
    void setHostManagesLog(bool on) { hostManagesLog_ = on; }
    bool isHostManagesLog() const { return hostManagesLog_; }

    // Per-frame limits of the request threads' answers (script calls "setThreadRespondEventMaxNum",
    // "setMaxEventsHandleTime", "getMaxEventsHandleTime").
    void setThreadRespondEventMaxNum(uint32_t n) { threadRespondEventMaxNum_ = n; }
    uint32_t getThreadRespondEventMaxNum() const { return threadRespondEventMaxNum_; }
    void setMaxEventsHandleTime(uint32_t ms) { maxEventsHandleTime_ = ms; }
    uint32_t getMaxEventsHandleTime() const { return maxEventsHandleTime_; }

    void setTimer(Timer* timer) { timer_ = timer; }
    Timer* getTimer() const { return timer_; }

    // Render settings, device capabilities and render statistics.
    RenderSettings render;

private:
    String rootPath_;
    String gamePath_;
    String resCachePath_;
    std::string writeablePath_;
    std::string logFileSuffix_;
    bool hostManagesLog_ = false;
    uint32_t threadRespondEventMaxNum_ = 99;
    uint32_t maxEventsHandleTime_ = 100;
    Timer* timer_ = nullptr;
};

} // namespace ZELK
