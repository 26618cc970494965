#pragma once

// Measures the delay to a host with one datagram and a background thread: an ICMP echo request
// (echo mode) or a name query to UDP port 53. The owner polls the shared record: while socket is
// not -1 the ping is pending; then value holds half the round trip in milliseconds, or -1.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace ZELK {

struct Pinger
{
    std::atomic<int32_t> socket{-1};
    std::atomic<int32_t> value{-1};
};

// Opens the socket and sends the request; the socket, or -1.
int32_t _SendPing(const std::string& target, int32_t timeoutMs, bool useUdp, uint16_t udpPort = 53);
// Starts a ping; empty when the request could not be sent.
std::shared_ptr<Pinger> beginPing(const std::string& target, int32_t timeoutMs, bool useUdp,
                                  uint16_t udpPort = 53);

} // namespace ZELK
