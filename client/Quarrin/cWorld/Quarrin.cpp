#include "Quarrin/cWorld/Quarrin.h"

#include <algorithm>
#include <cmath>

#include "Debug/SwitchableProfiler.h"
#include "Image/ImageManager.h"
#include "Log/Log.h"
#include "LuaRegister/Template/LuaEngine.h"
#include "Quarrin/cWorld/WorldClient.h"
#include "Resource/ResourceDownloadManager.h"
#include "game/CpuMark.h"
#include "game/EngineTime.h"
#include "game/game.h"

namespace QUARRIN {

Quarrin::Quarrin(float rate)
    : tickRate(rate), tickLength(1.0f / rate),
      lastTickMs(static_cast<int32_t>(GameClient::engineMilliseconds()))
{
}

Quarrin::~Quarrin()
{
    unInit();
}

void Quarrin::createWorld(const std::string& scriptName, std::shared_ptr<LUA_REGISTER::LuaEngine> lua)
{
    world_ = std::make_unique<WorldClient>(worldName, scriptName, std::move(lua));
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::scope, "on_init_game");
    GameClient::CpuMark mark("on_init_game");
    world_->getLuaEngine()->callFunction("on_init_game");
}

float Quarrin::averageFps() const
{
    float total = 0.0f;
    for (size_t i = 0; i < frameCount_; ++i)
        total += frameSeconds_[i];
    return total > 0.0f ? static_cast<float>(frameCount_) / total : 0.0f;
}

void Quarrin::tick(float frameSeconds)
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "QUARRIN::Quarrin::tick");
    frameSeconds_[frameIndex_] = frameSeconds;
    frameIndex_ = (frameIndex_ + 1) % frameSeconds_.size();
    pendingResults.erase(std::remove_if(pendingResults.begin(), pendingResults.end(),
                                        [](const std::future<void>& result) {
                                            return result.wait_for(std::chrono::seconds(0)) ==
                                                   std::future_status::ready;
                                        }),
                         pendingResults.end());
    frameCount_ = std::min(frameCount_ + 1, frameSeconds_.size());

    if (world_ && world_->gamePause)
        return;
    const float dt = std::min(frameSeconds, 0.4f);
    tickTime += dt;

    GameClient::CGame* game = GameClient::CGame::Instance();
    WorldClock* clock = world_ ? world_->getClock() : nullptr;
    if (clock && game && game->m_gameTickCount > 3) {
        const float fps = averageFps();
        const float now = static_cast<float>(clock->elapsedMs());
        const float tickMs = tickLength * 1000.0f;
        int64_t due = static_cast<int64_t>(std::trunc(std::trunc(now - tickCount * tickMs) / tickMs));
        int64_t run = due;
        if (due > 1) {
            if (fps < tickRate) {
                run = 1;
            } else if (due > tickRate * 0.5f) {
                ZELK_LOG_WARNING("===Client::tick===== client frame slow, forwardTicks %d",
                                 static_cast<int>(due));
                if (due > tickRate * 5.0f) {
                    ZELK_LOG_WARNING("===Client::tick===== client frame very slow, skip ticks");
                    run = 1;
                }
            }
            if (due - run > 0) {
                tickCount += due - run;
                clock->setTicks(tickCount, tickMs);
            }
        } else if (due < 0) {
            tickCount += due;
            clock->setTicks(tickCount, tickMs);
            run = 0;
        }
        for (int64_t i = 0; i < run; ++i) {
            GameClient::CpuMark mark("(GT)QuarrinTick");
            ++tickCount;
            clock->setTicks(tickCount, tickMs);
            runTick();
        }
        tickTime = (now - tickCount * tickMs) * 0.001f;
    }
    partialTicks = tickTime / tickLength;
}

void Quarrin::runTick()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "QUARRIN::Quarrin::runTick");
    if (world_) {
        if (!world_->timeStopped)
            world_->worldTime += world_->worldTimeSpeed;
        if (world_->gamePause)
            return;
        world_->tick();
    }
    lastTickMs = static_cast<int32_t>(GameClient::engineMilliseconds());
    // The managers' main-thread steps: queued resource downloads start, finished image loads
    // call back.
    if (ZELK::ResourceDownloadManager* downloads = ZELK::ResourceDownloadManager::Instance())
        downloads->processRequestQueue();
    if (ZELK::ImageManager* images = ZELK::ImageManager::Instance())
        images->processFinished();
}

void Quarrin::unInit()
{
    world_.reset();
}

} // namespace QUARRIN
