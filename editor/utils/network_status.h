#pragma once

// Does this machine have a network connection that can reach the internet? Answered synchronously
// from the kernel's view of the network: the interfaces under /sys/class/net, the routing table in
// /proc/net/route and the proxy variables of the environment. Descriptions are short English texts
// written into the caller's buffer, which holds at least kDescriptionSize bytes.

#include <QString>

class CNetworkStatus
{
public:
    static constexpr int kDescriptionSize = 60;

    // The folders are those of the running system unless a test names its own; the probe address
    // ("host:port") comes from the setting network/probeAddress when none is given.
    explicit CNetworkStatus(QString interfaceFolder = "/sys/class/net",
                            QString routeTable = "/proc/net/route", QString probeAddress = {});
    virtual ~CNetworkStatus();

    // A failure writes "Offline"; success leaves the caller's buffer as it was.
    bool CheckOnline(char* description);
    // Some interface other than the loopback is up: a wired or wireless one (LAN) or a
    // point-to-point one (WAN).
    bool CheckNetworkAlive(char* description);
    // There is a default route: through a point-to-point link (dial up) or another (LAN); a proxy
    // in the environment reports "Online: agent".
    bool CheckConnectedState(char* description);
    // Opens a connection to the probe address (a few seconds at most).
    bool CheckConnection(char* description);

private:
    QString interfaces;
    QString routes;
    QString probe;
};
