#include "Quarrin/cWorld/GameAnalytics.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <future>
#include <vector>

#include "Log/Log.h"
#include "LuaRegister/Template/LuaEngine.h"
#include "Prepare/HttpSession.h"
#include "Util/GzipBuffer.h"
#include "Quarrin/cWorld/Quarrin.h"
#include "Quarrin/cWorld/WorldClient.h"
#include "game/game.h"

namespace QUARRIN {

namespace {

std::string& secretKey()
{
    static std::string key;
    return key;
}

std::optional<std::string> gzipped(const std::string& body)
{
    // A gzip member adds at most 18 bytes of header and trailer to what deflate needs.
    std::string out(compressBound(static_cast<uLong>(body.size())) + 18, '\0');
    uint64_t length = out.size();
    if (ZELK::gzipCompress(reinterpret_cast<const uint8_t*>(body.data()), body.size(),
                           reinterpret_cast<uint8_t*>(out.data()), length) != Z_OK)
        return std::nullopt;
    out.resize(length);
    return out;
}

std::string signature(const std::string& body, const std::string& key)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &length);
    std::string text(4 * ((length + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), digest, static_cast<int>(length));
    text.resize(static_cast<size_t>(written));
    return text;
}

// Hands the answer to the world's scripts on the main tick.
void deliver(int32_t requestId, std::string text)
{
    GameClient::CGame* game = GameClient::CGame::Instance();
    if (!game)
        return;
    game->m_asyncCalls.post([requestId, text = std::move(text)] {
        Quarrin* root = Quarrin::Instance();
        WorldClient* world = root ? root->getWorld() : nullptr;
        if (world)
            world->getLuaEngine()->callFunction("client_event", "http_response", requestId, text);
    });
}

} // namespace

void setGameAnalyticsSecretKey(const std::string& key)
{
    secretKey() = key;
}

const std::string& getGameAnalyticsSecretKey()
{
    return secretKey();
}

std::optional<GameAnalyticsRequest> buildGameAnalyticsRequest(const std::string& body, bool gzip,
                                                              const std::string& forwardedFor,
                                                              const std::string& key)
{
    if (key.empty())
        return std::nullopt;
    GameAnalyticsRequest request;
    request.body = body;
    request.headers["Content-Type"] = "application/json";
    if (gzip) {
        if (auto compressed = gzipped(body)) {
            request.body = std::move(*compressed);
            request.headers["Content-Encoding"] = "gzip";
        }
    }
    if (!forwardedFor.empty())
        request.headers["X-Forwarded-For"] = forwardedFor;
    request.headers["Authorization"] = signature(request.body, key);
    return request;
}

void postGameAnalyticsRequest(int32_t requestId, const std::string& url, const std::string& body, bool gzip,
                              const std::string& forwardedFor)
{
    std::optional<GameAnalyticsRequest> request =
        buildGameAnalyticsRequest(body, gzip, forwardedFor, getGameAnalyticsSecretKey());
    if (!request) {
        ZELK_LOG_ERROR("post GameAnalytics request(%s) refused: no analytics secret key is set", url.c_str());
        deliver(requestId, "{\"status_code\":0}");
        return;
    }
    auto send = [requestId, url, request = std::move(*request)] {
        GameClient::HttpSession session;
        session.setUrl(url);
        session.setTimeoutMs(6000);
        for (const auto& [name, value] : request.headers)
            session.setHeader(name, value);
        const GameClient::HttpResponse response = session.post(request.body);
        std::string text = response.body;
        if (response.status != 200) {
            ZELK_LOG_ERROR("post GameAnalytics request(%s) error, status code: %d", url.c_str(),
                           static_cast<int>(response.status));
            text = "{\"status_code\":" + std::to_string(response.status) + "}";
        }
        deliver(requestId, std::move(text));
    };
    if (Quarrin* root = Quarrin::Instance())
        root->pendingResults.push_back(std::async(std::launch::async, std::move(send)));
}

} // namespace QUARRIN
