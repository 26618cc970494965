// The game client's way into a game server and through the game entry: connecting with the login
// request, the entry watchdog, the entry's progress reports, jumps to other servers, the host's
// reset requests and restarts with another game.

#include "game/game.h"

#include <cstdlib>

#include "Debug/SwitchableProfiler.h"
#include "Log/Log.h"
#include "Logic/GameVersionDefine.h"
#include "Network/ClientNetwork.h"
#include "Quarrin/Event/ClientEvents.h"
#include "Quarrin/cWorld/Quarrin.h"
#include "ShellInterface.h"
#include "game/EngineTime.h"

namespace GameClient {

namespace {

std::shared_ptr<QUARRIN::C2SPacketLogin> loginRequest(const StartParameter& param, ShellInterface& shell,
                                                      const std::string& requestId)
{
    auto request = std::make_shared<QUARRIN::C2SPacketLogin>();
    request->loginExtraId = param.loginExtraId;
    request->nickName = param.nickName;
    request->userId = param.userId;
    request->token = param.token;
    if (param.useCustomVersion) {
        request->clientVersion = static_cast<int32_t>(std::strtol(param.customVersion.c_str(), nullptr, 10));
    } else {
        request->clientVersion = QUARRIN::EngineVersionSetting::getEngineVersion();
    }
    request->lang = param.lang;
    request->clientInfo = shell.getClientInfo();
    request->requestId = requestId;
    return request;
}

} // namespace

void CGame::connectServer(const std::string& ip, uint16_t port, const std::string& requestId)
{
    ShellInterface defaults;
    auto request = loginRequest(m_startParam, m_shell ? *m_shell : defaults, requestId);
    if (!m_network)
        m_network = QUARRIN::ClientNetwork::create();
    m_network->connect(ip, port, request);
    m_startParam.ip = ip;
    m_startParam.port = port;
    ZELK::Log::capture(__FILE__, __LINE__, "GameClient::CGame::connectServer", ZELK::LogLevel::Info,
                       "CGame::connectServer ip [%s], port [%d], requestId [%s]", ip.c_str(), port,
                       requestId.c_str());
}

void CGame::checkEnterGameStatus()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "GameClient::CGame::checkEnterGameStatus");
    checkEnterGameStatus(static_cast<uint32_t>(engineMilliseconds()));
}

void CGame::checkEnterGameStatus(uint32_t nowMs)
{
    if (m_bEnterTimeoutReported || m_bGameOverReported || m_connectedTime == 0)
        return;
    const uint32_t waited = nowMs - m_connectedTime;
    const int32_t seconds =
        m_world ? m_world->gameSettings.loginWaitingTs : QUARRIN::GameSettings().loginWaitingTs;
    if (waited <= static_cast<uint32_t>(seconds * 1000))
        return;
    m_bEnterTimeoutReported = true;
    const int32_t state = m_network ? m_network->getState() : 0;
    if (m_network && (state == 1 || state == 2)) {
        dataReport("engine2_game_error_code_new", "2");
        dataReportNotType("engine2_enter_game_status_new", "2", false);
        onLoadingPageStep(23);
    } else {
        dataReport("engine2_game_error_code_new", "16");
        dataReportNotType("engine2_enter_game_status_new", "16", false);
        QUARRIN::EVENT::EventFor<QUARRIN::NETWORK::NetworkConnectionTimeoutEvent>::raise();
    }
}

void CGame::dataReport(const std::string& event, const std::string& value)
{
    if (!m_shell)
        return;
    if (!value.empty() && value.size() <= 3 && m_lastEnterGameStatus != "7")
        m_lastEnterGameStatus = value;
    if (m_lastEnterGameStatus == "7" && (value == "4" || value == "5" || value == "6" || value == "7"))
        return;
    if (m_bGameNeedReport)
        m_shell->onDataReport(event, m_startParam.gameName + " " + value);
}

void CGame::reportEnterGameStatus(const std::string& event)
{
    if (m_shell && m_bGameNeedReport)
        m_shell->onDataReport(event, m_startParam.gameName + " " + m_lastEnterGameStatus);
}

void CGame::dataReportNotType(const std::string& event, const std::string& value, bool raw)
{
    if (m_shell && m_bGameNeedReport)
        m_shell->onDataReport(event, raw ? value : m_startParam.gameName + " " + value);
}

void CGame::jumpOtherServer(const std::string& address, uint16_t port, const std::string& requestId)
{
    if (m_network) {
        m_network->logout();
        m_network->renewConnection();
    }
    connectServer(address, port, requestId);
}

void CGame::resetGame(uint64_t targetId)
{
    if (m_shell)
        m_shell->resetGame(targetId, m_startParam.gameName, std::string());
}

void CGame::resetGameByGameId(uint64_t gameId)
{
    if (!m_shell)
        return;
    m_bResetting = true;
    m_shell->resetGameByGameId(m_startParam.gameName, gameId);
}

void CGame::resetGameAddr(uint64_t targetId, const std::string& gameType, const std::string& mapId,
                          const std::string& address, const std::string& attributes)
{
    ZELK_LOG_INFO("resetGameAddr1:targetId-%llu gameType-%s mapId-%s addr-%s attr-%s",
                  static_cast<unsigned long long>(targetId), gameType.c_str(), mapId.c_str(), address.c_str(),
                  attributes.c_str());
    if (!m_shell)
        return;
    ZELK_LOG_INFO("resetGameAddr2");
    m_bReportConnectSuccess = false;
    m_bResetting = true;
    m_shell->onResetGameAddr(targetId, gameType, mapId, address, attributes);
}

bool CGame::retryConnect()
{
    ZELK_LOG_INFO("CGame::retryConnect, call resetGameAddr");
    m_bRetryConnect = true;
    resetGameAddr(m_startParam.userId, m_startParam.gameName, std::string(), m_startParam.ip, std::string());
    return true;
}

bool CGame::onServerConnected()
{
    m_connectedTime = static_cast<uint32_t>(engineMilliseconds());
    if (m_shell && m_bReportConnectSuccess)
        m_shell->onAppActionTrigger(16, "new_connect_" + m_startParam.gameName + "_server_success");
    return true;
}

void CGame::restartGame(const std::string& gameFolder, const std::string& gameName, int32_t state,
                        bool isEditor)
{
    ZELK::Log::capture(__FILE__, __LINE__, "GameClient::CGame::restartGame", ZELK::LogLevel::Debug,
                       " CGame::restartGame:gamePath:%s :gameName%s state:%d isEditor:%d m_wndWidth:%d "
                       "m_wndHeight:%d",
                       gameFolder.c_str(), gameName.c_str(), state, isEditor ? 1 : 0, m_wndWidth,
                       m_wndHeight);
    ZELK::Log::capture(__FILE__, __LINE__, "GameClient::CGame::restartGame", ZELK::LogLevel::Debug,
                       " CGame::restartGame: %d %d -> %d %d ", m_startParam.windowWidth,
                       m_startParam.windowHeight, m_wndWidth, m_wndHeight);
    m_bResetRequested = true;
    m_startParam.gameRootDir = gameFolder;
    m_startParam.gameName = gameName;
    m_startParam.isServerLib = true;
    m_startParam.isMobileEditor = true;
    if (m_wndWidth != 0 && m_wndHeight != 0) {
        m_startParam.windowWidth = m_wndWidth;
        m_startParam.windowHeight = m_wndHeight;
    } else {
        ZELK::Log::capture(__FILE__, __LINE__, "GameClient::CGame::restartGame", ZELK::LogLevel::Error,
                           " CGame::restartGame Width or Height is 0 !!!: %d %d -> %d %d ",
                           m_startParam.windowWidth, m_startParam.windowHeight, m_wndWidth, m_wndHeight);
    }
    m_startParam.isEditor = isEditor;
    m_startParam.editorType = isEditor ? 1 : 0;
    if (!isEditor && state == 1) {
        m_startParam.isMultiplayerGame = true;
        m_mapState = 4;
        return;
    }
    m_startParam.isMultiplayerGame = false;
    if (state == 0) {
        showTipsInLoadingPage("gui.message.enter.editor.home", false);
        m_mapState = 0;
        setGetServerInfo(false);
    } else {
        m_mapState = 4;
        showTipsInLoadingPage("gui.message.enter.editor", false);
    }
}

void CGame::setGetServerInfo(bool entered)
{
    ZELK::Log::capture(__FILE__, __LINE__, "GameClient::CGame::setGetServerInfo", ZELK::LogLevel::Debug,
                       "-------setGetServerInfo:%d", entered ? 1 : 0);
    m_bEnteredGame = entered;
    if (m_shell)
        m_shell->onGetServerInfo();
    if (m_network)
        m_network->setState(QUARRIN::ClientNetwork::IN_GAME);
    dataReport("engine2_enter_game_success_new", m_bRetryConnect ? "1" : "0");
    dataReportNotType("engine2_enter_game_status_new", "0", false);
    dataReport("engine2_game_error_code_new", "0");
}

void CGame::runEventHandlers()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "GameClient::CGame::runEventHandlers");
    std::vector<std::function<void()>> events;
    events.swap(m_pendingEvents);
    for (auto& handler : events)
        handler();
}

} // namespace GameClient
