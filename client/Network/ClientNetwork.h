#pragma once

// The client's connection to a game server, as far as the game client drives it: the login
// request it sends once connected, the connection state, the last ping and the retry handlers.
// There is no transport yet: connect records the request and leaves the state for the transport
// to move.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Util/Singleton.h"

namespace QUARRIN {

// The client-to-server login packet.
struct C2SPacketLogin
{
    static constexpr int32_t kPacketId = 3;

    std::string token;
    std::string nickName;
    int32_t clientVersion = 0;
    uint64_t userId = 0;
    int64_t loginExtraId = 0;
    std::string lang;
    std::string clientInfo;
    std::string requestId;
};

class ClientNetwork : public ZELK::Singleton<ClientNetwork>
{
public:
    enum State : int32_t
    {
        CONNECTED = 1,
        IN_GAME = 2,
        FAILED = 3,
        CLOSED = 4,
        RETRY = 6,
    };

    // Logs "begin to connect to game server [%s:%u]", resets the state and keeps the request.
    void connect(const std::string& ip, uint16_t port, std::shared_ptr<C2SPacketLogin> request);
    // Leaves the current game server.
    void logout();
    // A new connection instance in place of the current one.
    void renewConnection();

    int32_t getState() const { return m_state; }
    void setState(int32_t state) { m_state = state; }
    int32_t getPing() const { return m_ping; }
    void setSendFrameTime(int32_t value) { m_sendFrameTime = value; }
    int32_t getSendFrameTime() const { return m_sendFrameTime; }
    void addRetryHandler(std::function<bool()> handler) { m_retryHandlers.push_back(std::move(handler)); }
    // Runs the retry handlers after a failed first attempt.
    void retry();
    const std::shared_ptr<C2SPacketLogin>& loginRequest() const { return m_loginRequest; }
    const std::string& serverAddress() const { return m_address; }
    uint16_t serverPort() const { return m_port; }
    uint32_t connectionInstance() const { return m_connectionInstance; }

private:
    int32_t m_state = 0;
    int32_t m_ping = 0;
    int32_t m_sendFrameTime = 0;
    std::string m_address;
    uint16_t m_port = 0;
    uint32_t m_connectionInstance = 0;
    std::shared_ptr<C2SPacketLogin> m_loginRequest;
    std::vector<std::function<bool()>> m_retryHandlers;
};

} // namespace QUARRIN
