#include "Util/Pinger.h"

#include "LogCaptureSink.h"
#include "Util/Timer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace ZELK {
namespace {

// A UDP listener on 127.0.0.1 that answers the first datagram after a delay, or never.
class LocalUdpPeer
{
public:
    explicit LocalUdpPeer(int answerAfterMs)
    {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        timeval timeout{2, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        thread_ = std::thread([this, answerAfterMs] {
            char buffer[64];
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n =
                recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n > 0 && answerAfterMs >= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(answerAfterMs));
                sendto(fd_, buffer, size_t(n), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
            }
        });
    }
    ~LocalUdpPeer()
    {
        thread_.join();
        close(fd_);
    }
    uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
};

int32_t waitForResult(const std::shared_ptr<Pinger>& pinger)
{
    for (int i = 0; i < 400 && pinger->socket != -1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(pinger->socket, -1);
    return pinger->value;
}

TEST(PingerTest, AReplyGivesHalfTheRoundTripAndSilenceGivesMinusOne)
{
    Timer timer;
    {
        LocalUdpPeer peer(60);
        auto pinger = beginPing("127.0.0.1", 2000, true, peer.port());
        ASSERT_TRUE(pinger);
        const int32_t value = waitForResult(pinger);
        EXPECT_GE(value, 25);
        EXPECT_LE(value, 300);
    }
    {
        LocalUdpPeer silent(-1);
        auto pinger = beginPing("127.0.0.1", 200, true, silent.port());
        ASSERT_TRUE(pinger);
        EXPECT_EQ(waitForResult(pinger), -1);
    }
}

TEST(PingerTest, AnInvalidTargetFailsWithOneLogLine)
{
    testing::ScopedLogRecorder log;
    EXPECT_FALSE(beginPing("not an address", 100, true));
    EXPECT_FALSE(beginPing("also not", 100, true));
    int lines = 0;
    for (const auto& m : log.messages())
        lines += m.message.find("_SendPing sendto target error") != std::string::npos;
    EXPECT_LE(lines, 1); // only the first failure in the process is logged
}

} // namespace
} // namespace ZELK
