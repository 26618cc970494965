#include "utils/network_status.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// A fake kernel view: interfaces with their type and state, and a routing table.
class FakeNetwork
{
public:
    void addInterface(const QString& name, int type, const QString& state)
    {
        QDir(dir.path()).mkpath("net/" + name);
        write("net/" + name + "/type", QString::number(type) + "\n");
        write("net/" + name + "/operstate", state + "\n");
    }
    void setRoutes(const QString& rows)
    {
        write("route", "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n" + rows);
    }
    CNetworkStatus status() const
    {
        return CNetworkStatus(dir.path() + "/net", dir.path() + "/route", "127.0.0.1:1");
    }

private:
    void write(const QString& name, const QString& text)
    {
        QFile file(dir.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    QTemporaryDir dir;
};

const char* kDefaultRoute = "eth0\t00000000\t0100A8C0\t0003\t0\t0\t0\t00000000\n";

TEST(NetworkStatus, OfflineWithoutInterfacesOrDefaultRoute)
{
    FakeNetwork net;
    net.addInterface("lo", 772, "unknown");
    net.addInterface("eth0", 1, "down");
    net.setRoutes("");
    char text[CNetworkStatus::kDescriptionSize] = "network unable";
    EXPECT_FALSE(net.status().CheckOnline(text));
    EXPECT_STREQ(text, "Offline");

    net.addInterface("eth0", 1, "up");
    std::strcpy(text, "network unable");
    EXPECT_FALSE(net.status().CheckOnline(text)) << "an interface without a default route";
    EXPECT_STREQ(text, "Offline");
}

TEST(NetworkStatus, OnlineLeavesTheCallersTextAndDescribesTheSteps)
{
    FakeNetwork net;
    net.addInterface("eth0", 1, "up");
    net.addInterface("ppp0", 512, "up");
    net.setRoutes(kDefaultRoute);
    char text[CNetworkStatus::kDescriptionSize] = "network unable";
    qunsetenv("http_proxy");
    qunsetenv("https_proxy");
    qunsetenv("all_proxy");
    qunsetenv("HTTP_PROXY");
    qunsetenv("HTTPS_PROXY");
    qunsetenv("ALL_PROXY");
    EXPECT_TRUE(net.status().CheckOnline(text));
    EXPECT_STREQ(text, "network unable");
    EXPECT_TRUE(net.status().CheckNetworkAlive(text));
    EXPECT_STREQ(text, "Online: NETWORK_ALIVE_WAN") << "the last matching flag wins";
    EXPECT_TRUE(net.status().CheckConnectedState(text));
    EXPECT_STREQ(text, "Online: Via LAN");
    qputenv("https_proxy", "http://127.0.0.1:3128");
    EXPECT_TRUE(net.status().CheckConnectedState(text));
    EXPECT_STREQ(text, "Online: agent");
    qunsetenv("https_proxy");
}

TEST(NetworkStatus, TheProbeConnectsToItsAddress)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    CNetworkStatus reachable("/nonexistent", "/nonexistent",
                             QString("127.0.0.1:%1").arg(server.serverPort()));
    char text[CNetworkStatus::kDescriptionSize] = {};
    EXPECT_TRUE(reachable.CheckConnection(text));
    EXPECT_STREQ(text, "InternetCheckConnection Connected");
    const quint16 port = server.serverPort();
    server.close();
    CNetworkStatus closed("/nonexistent", "/nonexistent", QString("127.0.0.1:%1").arg(port));
    EXPECT_FALSE(closed.CheckConnection(text));
    EXPECT_STREQ(text, "InternetCheckConnection Disconnected");
}

} // namespace
