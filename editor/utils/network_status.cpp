#include "utils/network_status.h"

#include "ini_manager.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTextStream>

#include <cstring>

namespace {

// Flags in the order the descriptions are tested; the last match wins.
constexpr int kAliveLan = 1;
constexpr int kAliveWan = 2;
constexpr int kConnectedModem = 1;
constexpr int kConnectedLan = 2;
constexpr int kConnectedProxy = 4;

// Interface types of the kernel (include/uapi/linux/if_arp.h).
constexpr int kTypePpp = 512;
constexpr int kTypeLoopback = 772;

constexpr int kProbeTimeoutMs = 3000;

void Write(char* description, const char* text)
{
    std::strncpy(description, text, CNetworkStatus::kDescriptionSize - 1);
    description[CNetworkStatus::kDescriptionSize - 1] = '\0';
}

QString ReadLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readLine(64)).trimmed();
}

int InterfaceType(const QString& folder, const QString& name)
{
    return ReadLine(folder + "/" + name + "/type").toInt();
}

bool HasProxy()
{
    for (const char* name :
         {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    return false;
}

} // namespace

CNetworkStatus::CNetworkStatus(QString interfaceFolder, QString routeTable, QString probeAddress)
    : interfaces(std::move(interfaceFolder)), routes(std::move(routeTable)), probe(std::move(probeAddress))
{
    if (probe.isEmpty()) {
        IniManager* ini = IniManager::GetInst();
        probe = ini ? ini->GetString("network", "probeAddress", "www.debian.org:80", true)
                    : QString("www.debian.org:80");
    }
}

CNetworkStatus::~CNetworkStatus() = default;

bool CNetworkStatus::CheckOnline(char* description)
{
    char local[256] = {};
    if (!CheckNetworkAlive(local) || !CheckConnectedState(local)) {
        Write(description, local);
        return false;
    }
    return true;
}

bool CNetworkStatus::CheckNetworkAlive(char* description)
{
    int flags = 0;
    for (const QString& name : QDir(interfaces).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const int type = InterfaceType(interfaces, name);
        if (type == kTypeLoopback || ReadLine(interfaces + "/" + name + "/operstate") != "up")
            continue;
        flags |= type == kTypePpp ? kAliveWan : kAliveLan;
    }
    if (flags == 0) {
        Write(description, "Offline");
        return false;
    }
    if (flags & kAliveLan)
        Write(description, "Online: NETWORK_ALIVE_LAN");
    if (flags & kAliveWan)
        Write(description, "Online: NETWORK_ALIVE_WAN");
    return true;
}

bool CNetworkStatus::CheckConnectedState(char* description)
{
    int flags = 0;
    QFile table(routes);
    if (table.open(QIODevice::ReadOnly)) {
        QTextStream in(&table);
        in.readLine(); // the column names
        while (!in.atEnd()) {
            const QStringList fields = in.readLine().split('\t', Qt::SkipEmptyParts);
            // Interface, destination, gateway, flags ...: a default route that is up.
            if (fields.size() < 4 || fields[1] != "00000000" || !(fields[3].toInt(nullptr, 16) & 0x1))
                continue;
            flags |= InterfaceType(interfaces, fields[0]) == kTypePpp ? kConnectedModem : kConnectedLan;
        }
    }
    if (flags == 0) {
        Write(description, "Offline");
        return false;
    }
    if (HasProxy())
        flags |= kConnectedProxy;
    if (flags & kConnectedModem)
        Write(description, "Online: Dial up internet access");
    if (flags & kConnectedLan)
        Write(description, "Online: Via LAN");
    if (flags & kConnectedProxy)
        Write(description, "Online: agent");
    return true;
}

bool CNetworkStatus::CheckConnection(char* description)
{
    const int colon = probe.lastIndexOf(':');
    const QString host = colon > 0 ? probe.left(colon) : probe;
    const int port = colon > 0 ? probe.mid(colon + 1).toInt() : 80;
    QTcpSocket socket;
    socket.connectToHost(host, static_cast<quint16>(port));
    const bool connected = socket.waitForConnected(kProbeTimeoutMs);
    Write(description,
          connected ? "InternetCheckConnection Connected" : "InternetCheckConnection Disconnected");
    return connected;
}
