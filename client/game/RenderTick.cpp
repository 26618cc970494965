// The render tick: the frame's statistics, the overlay texts and the frame itself.

#include <chrono>
#include <cstdio>

#include "Debug/SwitchableProfiler.h"
#include "Log/Log.h"
#include "Network/ClientNetwork.h"
#include "Object/Root.h"
#include "Quarrin/cWorld/Quarrin.h"
#include "Quarrin/cWorld/WorldClient.h"
#include "Render/Renderer.h"
#include "Scene/CameraMain.h"
#include "Scene/SceneManager.h"
#include "game/CpuMark.h"
#include "game/game.h"

namespace GameClient {

namespace {

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...)
{
    char text[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

int64_t wholeSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool CGame::showsFrameRateLine() const
{
    if (m_bShowFps)
        return true;
    const QUARRIN::WorldClient* world = m_world ? m_world->getWorld() : nullptr;
    return world && world->checkEditor(2);
}

std::string CGame::statisticsLine() const
{
    const ZELK::Root* root = ZELK::Root::getSingletonPtr();
    const int32_t major = root ? root->render.glesVersion : 0,
                  minor = root ? root->render.glesMinorVersion : 0;
    // The actor, bone and object counters come with the actor system.
    return format(
        "DC:%d, GLES:%d.%d FPS:%d/%d, Ping:%d, Tri:%d, Vert:%d, acts:%d/%d/%d bones:%d objs:%d/%d/%d "
        "HFPS:%.3lf",
        m_frameDrawCalls, major, minor, int32_t(m_renderFps), int32_t(m_maxFps),
        m_network ? m_network->getPing() : 0, m_frameTriangles, m_frameVertices, 0, 0, 0, 0, 0, 0, 0,
        double(m_renderFps));
}

void CGame::takeFrameStatistics()
{
    ZELK::Root* root = ZELK::Root::getSingletonPtr();
    ZELK::RenderSettings& counters = root->render;
    m_renderFps = root->frameState().instantFps;
    m_frameDrawCalls = counters.drawCalls;
    m_frameTriangles = counters.triangles;
    m_frameVertices = counters.vertices;
    counters.drawCalls = counters.triangles = counters.vertices = counters.bufferUpdates = 0;
    // Draws are counted only while something shows the counts.
    counters.enableStatistics = m_bShowDebugMessage || showsFrameRateLine();
}

void CGame::layOutOverlayTexts()
{
    m_overlayLines.clear();
    if (m_bShowDebugMessage) {
        m_overlayLines.push_back(statisticsLine());
        return;
    }
    if (!showsFrameRateLine())
        return;
    const int64_t second = wholeSeconds();
    if (second != m_shownFpsSecond) {
        m_shownFpsSecond = second;
        m_shownFps = m_renderFps;
    }
    // Parts are counted by the client scene, which does not exist yet.
    const int32_t parts = 0;
    if (m_bShowFps) {
        m_overlayLines.push_back(format("FPS:%.0lf/%d, %s:%d, Tri:%d, Vert:%d, Part:%d    ",
                                        double(m_shownFps), int32_t(m_maxFps), "DC", m_frameDrawCalls,
                                        m_frameTriangles, m_frameVertices, parts));
        return;
    }
    m_overlayLines.push_back(format("FPS:%.0lf/%d, Tri:%d, Part:%d    ", double(m_shownFps),
                                    int32_t(m_maxFps), m_frameTriangles, parts));
    const ZELK::SceneManager* scene = ZELK::SceneManager::Instance();
    if (const ZELK::CameraMain* camera = scene ? scene->getMainCamera() : nullptr) {
        const ZELK::Vector3& p = camera->getPosition();
        m_overlayLines.push_back(format("Camera:%.2f %.2f %.2f", double(p.x), double(p.y), double(p.z)));
    }
}

void CGame::RenderTick()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "GameClient::CGame::RenderTick");
    CpuMark mark("RenderTick");
    if (!m_bInited) {
        ZELK_LOG_INFO("CGame::RenderTick m_bInited:false!!");
        return;
    }
    ZELK::Root* root = ZELK::Root::getSingletonPtr();
    ZELK::Renderer* renderer = root ? root->getRenderer() : nullptr;
    if (!renderer)
        return;
    takeFrameStatistics();
    layOutOverlayTexts();
    renderer->delayHandleTick();
    std::lock_guard<std::mutex> lock(renderer->getMutex());
    renderer->setRendering(true);
    renderer->renderScene();
    renderer->setRendering(false);
    renderer->doPresent();
}

} // namespace GameClient
