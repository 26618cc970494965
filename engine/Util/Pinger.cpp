#include "Util/Pinger.h"

#include "Log/Log.h"
#include "Util/Timer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <thread>

namespace ZELK {

namespace {

std::atomic<bool> s_socketErrorLogged{false};
std::atomic<bool> s_sendErrorLogged{false};

uint16_t internetChecksum(const uint8_t* data, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2)
        sum += uint32_t(data[i]) | (uint32_t(data[i + 1]) << 8);
    if (length & 1)
        sum += data[length - 1];
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

const std::array<uint8_t, 40>& echoRequest()
{
    static const std::array<uint8_t, 40> request = [] {
        std::array<uint8_t, 40> r{};
        r[0] = 8;
        r[4] = 1;
        r[6] = 1;
        const uint16_t checksum = internetChecksum(r.data(), r.size());
        r[2] = uint8_t(checksum & 0xFF);
        r[3] = uint8_t(checksum >> 8);
        return r;
    }();
    return request;
}

// A query for the A record of a fixed two-label name: identifier 4, no flags, one question.
const std::array<uint8_t, 22> kNameQuery = {0, 4, 0,   0, 0,   1, 0, 0, 0, 0, 0,
                                            0, 1, 'a', 1, 'b', 0, 0, 0, 1, 0, 1};

int64_t nowMs()
{
    Timer* timer = Timer::instance();
    return timer ? int64_t(timer->getMilliseconds()) : -1;
}

} // namespace

int32_t _SendPing(const std::string& target, int32_t timeoutMs, bool useUdp, uint16_t udpPort)
{
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(useUdp ? udpPort : 0);
    const bool parsed = inet_pton(AF_INET, target.c_str(), &destination.sin_addr) == 1;
    const int fd = socket(AF_INET, SOCK_DGRAM, useUdp ? IPPROTO_UDP : IPPROTO_ICMP);
    if (fd < 0) {
        if (!s_socketErrorLogged.exchange(true))
            ZELK_LOG_ERROR("_SendPing create socket error %d", errno);
        return -1;
    }
    timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const void* payload = useUdp ? static_cast<const void*>(kNameQuery.data()) : echoRequest().data();
    const size_t size = useUdp ? kNameQuery.size() : echoRequest().size();
    if (!parsed || sendto(fd, payload, size, 0, reinterpret_cast<const sockaddr*>(&destination),
                          sizeof destination) < 0) {
        const int error = parsed ? errno : EINVAL;
        close(fd);
        if (!s_sendErrorLogged.exchange(true))
            ZELK_LOG_ERROR("_SendPing sendto target error %d", error);
        return -1;
    }
    return fd;
}

std::shared_ptr<Pinger> beginPing(const std::string& target, int32_t timeoutMs, bool useUdp, uint16_t udpPort)
{
    const int64_t start = nowMs();
    const int32_t fd = _SendPing(target, timeoutMs, useUdp, udpPort);
    if (fd < 0)
        return nullptr;
    auto pinger = std::make_shared<Pinger>();
    pinger->value = int32_t(start);
    pinger->socket = fd;
    std::thread([pinger, fd] {
        char buffer[1024];
        const ssize_t received = recv(fd, buffer, sizeof buffer, 0);
        close(fd);
        const int64_t now = nowMs();
        pinger->value = (received > 0 && now >= 0) ? int32_t((now - pinger->value) / 2) : -1;
        pinger->socket = -1;
    }).detach();
    return pinger;
}

} // namespace ZELK
