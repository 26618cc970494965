// The script class "CGame": the game's Lua scripts reach the one game client through "Instance"
// and the methods below, each reading or writing a member or a start parameter, or starting work
// the client does elsewhere.

#include "game/game.h"

#include <cstdio>

#include "Editor/transferFileMrg.h"
#include "Input/InputSystem.h"
#include "LuaRegister/Template/ClassTable.h"
#include "LuaRegister/Template/Util/AutoRunner.h"
#include "LuaRegister/Template/Util/LinkAnchor.h"
#include "LuaRegister/Template/Util/LuaDebug.h"
#include "Network/ClientNetwork.h"
#include "Object/Root.h"
#include "Quarrin/Event/ClientEvents.h"
#include "Quarrin/cWorld/Quarrin.h"
#include "ShellInterface.h"

MW_SCRIPT_API_ANCHOR(GameScript);

namespace GameClient {

namespace {

using Game = CGame*;

std::string serverAddress(Game g)
{
    char text[300];
    std::snprintf(text, sizeof text, "%s:%d", g->m_startParam.ip.c_str(), g->m_startParam.port);
    return text;
}

int getWndSize(lua_State* L)
{
    const CGame* g = CGame::Instance();
    lua_pushnumber(L, g ? g->m_wndWidth : 0);
    lua_pushnumber(L, g ? g->m_wndHeight : 0);
    return 2;
}

std::string getMyGamePath(Game g)
{
    const ZELK::Root* root = ZELK::Root::getSingletonPtr();
    if (!root)
        return std::string();
    return g->m_platformId == 1 ? std::string(root->getRootPath().c_str()) : root->getWriteablePath();
}

void setGameNeedReport(Game g, bool on)
{
    g->m_bGameNeedReport = on;
    LUA_REGISTER::LuaDebug::setNeedReport(on);
}

void onAppActionTrigger(Game g, int32_t code, std::string text)
{
    if (g->m_world)
        g->m_world->gameSettings.actionState = code == 10 ? 11 : 10;
    if (g->m_shell)
        g->m_shell->onAppActionTrigger(code, std::move(text));
}

void onEditorDataReport(Game g, std::string a, std::string b, int32_t count)
{
    if (g->m_shell && g->m_startParam.isMobileEditor)
        g->m_shell->onEditorDataReport(a, b, count == 0 ? 1 : count);
}

void upload(Game g, std::string url, std::string localPath, std::string folderName, int32_t kind)
{
    FileTransfer* transfer = FileTransfer::Instance() ? FileTransfer::Instance() : FileTransfer::create();
    transfer->setTransfer(localPath, url, folderName, kind);
    transfer->upload([g](double progress, float total) { g->onUploadProgress(progress, total); },
                     [g](bool ok) { g->onUploadFinished(ok); });
}

// A simulated tap: one touch begin and one touch end of a single touch. There is no GUI system to
// convert the point yet, so it is taken in window pixels.
void handleTouchClick(Game, float x, float y)
{
    QUARRIN::InputSystem* input = QUARRIN::InputSystem::Instance();
    if (!input)
        return;
    for (int32_t subtype : {QUARRIN::TouchScreenInput::BEGIN, QUARRIN::TouchScreenInput::END}) {
        QUARRIN::TouchScreenInput record;
        record.subtype = subtype;
        record.touches = {{19940703, ZELK::Vector2(x, y)}};
        input->handleInput(record);
    }
}

bool downTemplate(Game, std::string url, std::string path)
{
    using namespace QUARRIN;
    TemplateManager* templates =
        TemplateManager::Instance() ? TemplateManager::Instance() : TemplateManager::create();
    templates->setTemplate(url, path);
    return templates->download(
        [](double progress, float total) {
            EVENT::EventFor<GUI::DownloadTemplateProgressEvent>::raise(progress, total);
        },
        [](bool ok) {
            if (ok)
                EVENT::EventFor<GUI::DownloadTemplateSuccessEvent>::raise();
            else
                EVENT::EventFor<GUI::DownloadTemplateFailureEvent>::raise();
        });
}

const LUA_REGISTER::AutoRunner registerCGame([](lua_State* L) {
    LUA_REGISTER::createClassTable<CGame>("CGame", L)
        .addFunction("Instance", &CGame::Instance)
        // Start parameters and paths.
        .addMethod(
            "getBaseUrl", +[](Game g) { return g->m_startParam.baseUrl; })
        .addMethod(
            "getEditorUrl", +[](Game g) { return g->m_startParam.editorUrl; })
        .addMethod(
            "getPicUrl", +[](Game g) { return g->m_startParam.picUrl; })
        .addMethod("getGameRootDir", &CGame::getGameRootDir)
        .addMethod("getMapPath", &CGame::getGameRootDir)
        .addMethod("getMapName", &CGame::getMapName)
        .addMethod("getServerAddr", &serverAddress)
        .addMethod(
            "getToken", +[](Game g) { return g->m_startParam.token; })
        .addMethod(
            "getUserToken", +[](Game g) { return g->m_startParam.userToken; })
        .addMethod(
            "getPlatformUserId", +[](Game g) { return g->m_startParam.userId; })
        .addMethod(
            "getPlatformUserName", +[](Game g) { return g->m_startParam.nickName; })
        .addMethod(
            "getIsEditor", +[](Game g) { return g->m_startParam.isEditor; })
        .addMethod(
            "getIsMobileEditor", +[](Game g) { return g->m_startParam.isMobileEditor; })
        .addMethod(
            "getIsEditorEnvironment", +[](Game g) { return g->m_startParam.isServerLib; })
        .addMethod(
            "isEditorTool", +[](Game g) { return g->m_startParam.isEditorTool; })
        .addMethod(
            "getEditorType", +[](Game g) { return g->m_startParam.editorType; })
        .addMethod(
            "getEnterGameWithTeam", +[](Game g) { return g->m_startParam.enterGameWithTeam; })
        .addMethod(
            "isDebuging", +[](Game g) { return g->m_startParam.isDebug; })
        .addMethod(
            "isShowPlayerControlUi",
            +[](Game g) { return g->m_startParam.platformId != 1 || g->m_startParam.showPlayerControlUi; })
        .addMethod(
            "setUserInfo",
            +[](Game g, std::string token, std::string baseUrl, uint64_t inviter) {
                g->m_startParam.userToken = std::move(token);
                g->m_startParam.baseUrl = std::move(baseUrl);
                g->m_startParam.inviter = inviter;
            })
        .addMethod("getMyGamePath", &getMyGamePath)
        // Members of the game client.
        .addMethod(
            "getPlatformId", +[](Game g) { return g->m_platformId; })
        .addMethod(
            "getScreenOrientation", +[](Game g) { return g->m_screenOrientation; })
        .addRawFunction("getWndSize", &getWndSize)
        .addMethod(
            "getMouseState", +[](Game g) { return g->m_mouseState; })
        .addMethod(
            "getNetworkState", +[](Game g) { return static_cast<int32_t>(g->m_networkState); })
        .addMethod(
            "setNetworkState", +[](Game g, int32_t code) { g->m_networkState = static_cast<uint8_t>(code); })
        .addMethod(
            "getLogicPing", +[](Game g) { return g->m_logicPing; })
        .addMethod(
            "setLogicPing", +[](Game g, int32_t ms) { g->m_logicPing = ms; })
        .addMethod("setGameNeedReport", &setGameNeedReport)
        .addMethod(
            "SetMaxFps", +[](Game g, uint32_t fps) { g->SetMaxFps(fps); })
        .addMethod(
            "isShowConsole", +[](Game g) { return g->m_bShowConsole; })
        .addMethod(
            "toggleDebugMessageShown", +[](Game g, bool on) { g->m_bShowDebugMessage = on; })
        .addMethod(
            "isDebugMessageShown", +[](Game g) { return g->m_bShowDebugMessage; })
        .addMethod(
            "toggleFPSShown", +[](Game g, bool on) { g->m_bShowFps = on; })
        .addMethod(
            "toggleRenderableObjsShown", +[](Game g, bool on) { g->m_bShowRenderableObjs = on; })
        // Frame rates and network.
        .addMethod(
            "getFps", +[](Game g) { return g->m_avgFps > 0.0f ? static_cast<int32_t>(g->m_avgFps) : -1; })
        .addMethod(
            "getCurFps", +[](Game g) { return g->m_curFps > 0.0f ? static_cast<int32_t>(g->m_curFps) : -1; })
        .addMethod(
            "getCurrentFps", +[](Game g) { return g->m_renderFps; })
        .addMethod(
            "getPing", +[](Game g) { return g->m_network ? g->m_network->getPing() : -1; })
        .addMethod(
            "setSendFrameTime",
            +[](Game g, int32_t value) {
                if (g->m_network)
                    g->m_network->setSendFrameTime(value);
            })
        .addMethod("handleTouchClick", &handleTouchClick)
        // Game flow and host requests.
        .addMethod("exitGame", &CGame::exitGame)
        .addMethod("restartGame", &CGame::restartGame)
        .addMethod("resetGame", &CGame::resetGame)
        .addMethod("resetGameByGameId", &CGame::resetGameByGameId)
        .addMethod("resetGameAddr", &CGame::resetGameAddr)
        .addMethod("jumpOtherServer", &CGame::jumpOtherServer)
        .addMethod("setGetServerInfo", &CGame::setGetServerInfo)
        .addMethod(
            "loadMapComplete",
            +[](Game g) {
                if (g->m_shell)
                    g->m_shell->loadMapComplete();
            })
        .addMethod("showTipsInLoadingPage", &CGame::showTipsInLoadingPage)
        .addMethod("onAppActionTrigger", &onAppActionTrigger)
        .addMethod("onEditorDataReport", &onEditorDataReport)
        // Reports.
        .addMethod("dataReportError", &CGame::dataReportError)
        .addMethod("dataReportNotType", &CGame::dataReportNotType)
        .addMethod("reportGameOver", &CGame::reportGameOver)
        // Files and transfers.
        .addMethod("copyDir", &CGame::copyDir)
        .addMethod("deleteDir", &CGame::deleteDir)
        .addMethod("renameFile", &CGame::renameFile)
        .addMethod("downTemplate", &downTemplate)
        .addMethod("upload", &upload)
        .addMethod(
            "setUploadState", +[](Game, int32_t state) {
                if (FileTransfer* transfer = FileTransfer::Instance())
                    transfer->uploadState = state;
            });
});

} // namespace

} // namespace GameClient
