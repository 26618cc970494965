#include "Util/SystemInfoHost.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace ZELK::SystemInfo {

namespace {

// The value of KEY=VALUE in os-release text, without its quotes; empty when absent.
std::string releaseValue(const std::string& text, const std::string& key)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, key.size() + 1, key + "=") != 0)
            continue;
        std::string value = line.substr(key.size() + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

std::string osNameFromRelease(const std::string& osRelease)
{
    return releaseValue(osRelease, "PRETTY_NAME") + " " + releaseValue(osRelease, "VARIANT");
}

std::string getOsName()
{
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream file(path);
        if (file) {
            std::ostringstream text;
            text << file.rdbuf();
            return osNameFromRelease(text.str());
        }
    }
    return " ";
}

std::string getHostName()
{
    char name[1024] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::string getLocalIpAddresses()
{
    const std::string host = getHostName();
    if (host.empty())
        return {};
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM; // one entry per address
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
        return {};
    std::string addresses;
    for (addrinfo* a = found; a; a = a->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (!inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            continue;
        if (!addresses.empty())
            addresses += ';';
        addresses += text;
    }
    freeaddrinfo(found);
    return addresses;
}

} // namespace ZELK::SystemInfo
