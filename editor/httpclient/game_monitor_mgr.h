#pragma once

// The watch over the test-play game processes the editor launched (their launch comes with the
// test-play commands). The shell ends them all and deletes the monitor when the program ends.

#include <QObject>

#include <vector>

class GameMonitorMgr : public QObject
{
    Q_OBJECT

public:
    static GameMonitorMgr* Instance();
    static void Release();

    // Asks every watched process to end, up to 10 times each; always true. A process leaves the
    // watch when its exit is reported.
    bool KillAll();
    int WatchedCount() const { return int(pids_.size()); }

private:
    GameMonitorMgr() = default;

    std::vector<int> pids_;
};
