#pragma once

// Usage-analytics events the game's scripts send to an outside service: the body signed with
// HMAC-SHA256 under the process-wide analytics secret key (a setting the editor copies in, or
// the scripts' "initGameAnalyticsSecretKey"), optionally gzip-compressed, posted in the
// background; the answer reaches the scripts as the client event "http_response" on the main
// thread. Nothing is sent while no key is set: an empty key would sign for anybody.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace QUARRIN {

void setGameAnalyticsSecretKey(const std::string& key);
const std::string& getGameAnalyticsSecretKey();

struct GameAnalyticsRequest
{
    std::string body;
    std::map<std::string, std::string> headers;
};

// The request as it will be sent; none without a key.
std::optional<GameAnalyticsRequest> buildGameAnalyticsRequest(const std::string& body, bool gzip,
                                                              const std::string& forwardedFor,
                                                              const std::string& key);

// Sends in the background; the answer text (or {"status_code":N} for any status but 200) reaches
// the world's "client_event" as ("http_response", requestId, text) on the main tick.
void postGameAnalyticsRequest(int32_t requestId, const std::string& url, const std::string& body, bool gzip,
                              const std::string& forwardedFor);

} // namespace QUARRIN
