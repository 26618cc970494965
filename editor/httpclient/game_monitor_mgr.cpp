#include "httpclient/game_monitor_mgr.h"

#include <mutex>

#include <cerrno>
#include <signal.h>

namespace {

std::mutex g_lock;
GameMonitorMgr* g_monitor = nullptr;

// Asks the process to end; true when the request was delivered or the process is gone already.
bool KillProcess(int pid)
{
    return pid > 0 && (kill(pid, SIGTERM) == 0 || errno == ESRCH);
}

} // namespace

GameMonitorMgr* GameMonitorMgr::Instance()
{
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_monitor)
        g_monitor = new GameMonitorMgr;
    return g_monitor;
}

void GameMonitorMgr::Release()
{
    std::lock_guard<std::mutex> hold(g_lock);
    delete g_monitor;
    g_monitor = nullptr;
}

bool GameMonitorMgr::KillAll()
{
    for (int pid : pids_)
        for (int attempt = 0; attempt < 10 && !KillProcess(pid); ++attempt) {
        }
    return true;
}
