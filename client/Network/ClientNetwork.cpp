#include "Network/ClientNetwork.h"

#include "Log/Log.h"

namespace QUARRIN {

void ClientNetwork::connect(const std::string& ip, uint16_t port, std::shared_ptr<C2SPacketLogin> request)
{
    ZELK_LOG_INFO("begin to connect to game server [%s:%u]", ip.c_str(), static_cast<unsigned>(port));
    m_state = 0;
    m_address = ip;
    m_port = port;
    m_loginRequest = std::move(request);
}

void ClientNetwork::logout()
{
    m_state = CLOSED;
    m_loginRequest.reset();
}

void ClientNetwork::renewConnection()
{
    ++m_connectionInstance;
    m_state = 0;
}

void ClientNetwork::retry()
{
    m_state = RETRY;
    const auto handlers = m_retryHandlers;
    for (const auto& handler : handlers)
        handler();
}

} // namespace QUARRIN
