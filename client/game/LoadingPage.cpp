// The loading page the scripts draw while a game is entered: the client's events become the steps
// of the Lua "loadingUiPage". And the UI and device options the start-up reads before the GUI.

#include "game/game.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <memory>

#include "Log/Log.h"
#include "LuaRegister/Template/LuaEngine.h"
#include "Object/Root.h"
#include "Quarrin/Event/ClientEvents.h"
#include "Quarrin/cWorld/Quarrin.h"
#include "Quarrin/cWorld/WorldClient.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "ShellInterface.h"
#include "Util/WorldConfig.h"

namespace GameClient {

namespace {

template <class Tag> void subscribeStep(CGame& game, int32_t step, std::vector<std::function<void()>>& out)
{
    out.push_back(
        QUARRIN::EVENT::EventFor<Tag>::subscribe([&game, step] { return game.onLoadingPageStep(step); }));
}

// "ram_memory" of the host's device information: "<n> MB" gives n, blanks or nothing give 0; anything
// else (or no such text) leaves the current value.
void readMemorySize(const std::string& clientInfo, int32_t& megabytes)
{
    rapidjson::Document info;
    if (info.Parse(clientInfo.c_str(), clientInfo.size()).HasParseError() || !info.IsObject())
        return;
    auto it = info.FindMember("ram_memory");
    if (it == info.MemberEnd() || !it->value.IsString())
        return;
    const std::string text = it->value.GetString();
    int value = 0;
    if (std::sscanf(text.c_str(), "%d", &value) == 1)
        megabytes = value;
    else if (text.find_first_not_of(" \t\r\n\f\v") == std::string::npos)
        megabytes = 0;
}

} // namespace

void CGame::initLoadingPageEvent()
{
    using namespace QUARRIN;
    ZELK::Log::capture(__FILE__, __LINE__, "GameClient::CGame::initLoadingPageEvent", ZELK::LogLevel::Debug,
                       "initLoadingPageEvent");
    auto& out = m_eventConnections;
    subscribeStep<NETWORK::NetworkConnectionDisconnectEvent>(*this, 3, out);
    subscribeStep<NETWORK::NetworkConnectionKickOutEvent>(*this, 4, out);
    subscribeStep<NETWORK::NetworkConnectionTimeoutEvent>(*this, 5, out);
    subscribeStep<APPLICATION::BeKickedEvent>(*this, 18, out);
    subscribeStep<NETWORK::NetworkConnectionSuccessfulEvent>(*this, 1, out);
    subscribeStep<NETWORK::NetworkConnectionFailureEvent>(*this, 2, out);
    subscribeStep<APPLICATION::LoadWorldStartEvent>(*this, 6, out);
    subscribeStep<APPLICATION::LoadWorldEndEvent>(*this, 7, out);
    subscribeStep<APPLICATION::LoginFailureEvent>(*this, 9, out);
    subscribeStep<APPLICATION::CheckCSVersionSuccEvent>(*this, 16, out);
    subscribeStep<APPLICATION::CheckCSVersionFailEvent>(*this, 17, out);
    subscribeStep<APPLICATION::LoginTokenErrorEvent>(*this, 10, out);
    subscribeStep<APPLICATION::LoginGetUserAttrFailEvent>(*this, 11, out);
    subscribeStep<APPLICATION::ServerQuittingEvent>(*this, 24, out);
    out.push_back(EVENT::EventFor<GUI::DownloadMapProgressEvent>::subscribe(
        [this](float progress, float total) { return onDownloadMapProgressStep(progress, total); }));
    subscribeStep<GUI::DownloadMapSuccessEvent>(*this, 13, out);
    subscribeStep<GUI::DownloadMapFailureEvent>(*this, 14, out);
}

bool CGame::onLoadingPageStep(int32_t step)
{
    QUARRIN::WorldClient* world = m_world ? m_world->getWorld() : nullptr;
    LUA_REGISTER::LuaEngine* lua = world ? world->getLuaEngine() : m_lua.get();
    if (lua)
        lua->callFunction("loadingUiPage", "loading_page", step);
    return true;
}

bool CGame::onDownloadMapProgressStep(float progress, float total)
{
    // The download runs before the world takes the client's Lua environment over.
    if (m_lua)
        m_lua->callFunction("loadingUiPage", "loading_page", 15, progress, total);
    return true;
}

void CGame::readUiOptions(const StartParameter& param, bool& useNewUI, bool& useNewUIPool)
{
    if (ZELK::FileResourceManager* files = ZELK::FileResourceManager::Instance()) {
        std::unique_ptr<ZELK::DataStream> stream(files->openResource("setting.json"));
        if (stream) {
            std::string text = stream->getAsString().c_str();
            if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
                text.erase(0, 3);
            rapidjson::Document settings;
            if (!settings.Parse(text.c_str(), text.size()).HasParseError() && settings.IsObject()) {
                if (auto it = settings.FindMember("useNewUI"); it != settings.MemberEnd())
                    useNewUI = it->value.IsTrue();
                if (auto it = settings.FindMember("useNewUIPool"); it != settings.MemberEnd())
                    useNewUIPool = it->value.IsTrue();
            }
        }
    }
    if (param.editorType == 2) {
        useNewUI = true;
    } else if (param.editorType == 1) {
        useNewUI = true;
        if (param.isMobileEditor)
            useNewUI = param.isEditor;
    }

    ZELK::Root* root = ZELK::Root::getSingletonPtr();
    if (!root)
        return;
    if (m_shell)
        readMemorySize(m_shell->getClientInfo(), root->memorySizeMB);
    using ZELK::WorldConfig;
    ZELK::RenderSettings& render = root->render;
    render.lowEndDevice = static_cast<uint32_t>(root->memorySizeMB) < WorldConfig::lowEndDeviceMemoryLimit;
    render.useHalfImageSize = WorldConfig::useHalfImageSize;
    render.halfImageSizeThreshold = WorldConfig::lowEndDeviceHalfImageSizeThreshold;
    root->useNewUI = useNewUI;
    render.glesVersion = WorldConfig::glesVersion;
    render.glesMinorVersion = WorldConfig::glesMinorVersion;
    render.enableNewLighting = WorldConfig::enableNewLighting;
    render.enableBakeLight = WorldConfig::enableBakeLight;
    root->setDeferredRendering(WorldConfig::deferredRendering);
    root->setEnableScreenSpaceCull(WorldConfig::screenSpaceCull);
    root->partViewDistance = WorldConfig::partModelViewDistance;
    root->setEnableLazyUpdate(WorldConfig::enableLazyUpdate);
    render.maxTextureSize = static_cast<uint32_t>(WorldConfig::maxTextureSize);
}

} // namespace GameClient
