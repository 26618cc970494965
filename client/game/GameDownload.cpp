// The outcome of the game's map preparation and of the uploads: client events for the loading
// page and the scripts, and on success the client world.

#include "game/game.h"

#include "Log/Log.h"
#include "LuaRegister/Template/LuaEngine.h"
#include "Quarrin/Event/ClientEvents.h"
#include "Quarrin/cWorld/Quarrin.h"
#include "Quarrin/cWorld/WorldClient.h"
#include "Resource/ResourceGroupManager.h"

namespace GameClient {

void CGame::onDownloadMapProgress(double progress, float total)
{
    static int calls = 0;
    if (++calls >= 300) {
        ZELK_LOG_INFO("onDownloadMapProgress  %.4f %.2f", progress, static_cast<double>(total));
        calls = 0;
    }
    QUARRIN::EVENT::EventFor<QUARRIN::GUI::DownloadMapProgressEvent>::raise(static_cast<float>(progress),
                                                                            total);
}

void CGame::onDownloadMapFailure(bool ok)
{
    if (ok) {
        onDownloadMapSuccess();
        return;
    }
    ZELK_LOG_ERROR("onDownloadMapFailure");
    QUARRIN::EVENT::EventFor<QUARRIN::GUI::DownloadMapFailureEvent>::raise();
    dataReport("engine2_game_error_code_new", "3");
}

void CGame::onDownloadMapSuccess()
{
    ZELK_LOG_INFO("onDownloadMapSuccess");
    m_mapState = 2;
    const bool editor = m_startParam.editorType == 2;
    if (editor)
        m_world->singleGame = true;
    if (!m_world->singleGame && !m_startParam.isDelayConnect)
        connectServer(m_startParam.ip, m_startParam.port, m_startParam.reqId);
    QUARRIN::EVENT::EventFor<QUARRIN::GUI::DownloadMapSuccessEvent>::raise();
    m_world->createWorld(editor ? "we.lua" : "", editor ? nullptr : m_lua);
    QUARRIN::WorldClient* world = m_world->getWorld();
    world->isEditor = m_startParam.isEditor;
    world->editorType = m_startParam.editorType;
    if (m_world->singleGame) {
        ZELK_LOG_INFO("game start_single!");
        world->getLuaEngine()->callFunction("start_single");
    }
    m_lua.reset();
    if (ZELK::ResourceGroupManager* groups = ZELK::ResourceGroupManager::Instance())
        groups->addResourceLocation(m_startParam.gameRootDir.c_str(), m_startParam.gameName.c_str(),
                                    "FileSystem", "font");
    if (m_startParam.isEditor && !editor)
        world->getLuaEngine()->callFunction("loadingUiPage", "edit_mode");
}

void CGame::onUploadProgress(double progress, float total)
{
    QUARRIN::EVENT::EventFor<QUARRIN::GUI::UploadProgressEvent>::raise(progress, total);
    ZELK_LOG_INFO("onUploadProgress  %.4f %.2f", progress, static_cast<double>(total));
}

void CGame::onUploadFinished(bool ok)
{
    if (ok)
        QUARRIN::EVENT::EventFor<QUARRIN::GUI::UploadSuccessEvent>::raise();
    else
        QUARRIN::EVENT::EventFor<QUARRIN::GUI::UploadFailureEvent>::raise();
}

} // namespace GameClient
