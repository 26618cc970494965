// Analytics events: the signed request form, and answers reaching the scripts on the main tick.

#include "Quarrin/cWorld/GameAnalytics.h"

#include "LuaRegister/Template/LuaEngine.h"
#include "Quarrin/cWorld/Quarrin.h"
#include "Quarrin/cWorld/WorldClient.h"
#include "game/game.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace QUARRIN {
namespace {

std::string gunzip(const std::string& bytes)
{
    z_stream stream{};
    inflateInit2(&stream, 31);
    std::string out(4096, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    inflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

TEST(GameAnalytics, RequestsAreSignedOnlyWithAKey)
{
    const std::string body = "The quick brown fox jumps over the lazy dog";
    EXPECT_FALSE(buildGameAnalyticsRequest(body, false, "", "").has_value());

    auto plain = buildGameAnalyticsRequest(body, false, "", "key");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->body, body);
    EXPECT_EQ(plain->headers.at("Authorization"), "97yD9DBThCSxMpjmqm+xQ+9NWaFJRhdZl0edvC0aPNg=");
    EXPECT_EQ(plain->headers.at("Content-Type"), "application/json");
    EXPECT_EQ(plain->headers.count("Content-Encoding"), 0u);
    EXPECT_EQ(plain->headers.count("X-Forwarded-For"), 0u);

    auto packed = buildGameAnalyticsRequest(body, true, "10.0.0.1", "key");
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(packed->headers.at("Content-Encoding"), "gzip");
    EXPECT_EQ(packed->headers.at("X-Forwarded-For"), "10.0.0.1");
    EXPECT_EQ(gunzip(packed->body), body);
    EXPECT_NE(packed->headers.at("Authorization"), plain->headers.at("Authorization"));
}

TEST(GameAnalytics, AnswersReachTheScriptsAsClientEvents)
{
    httplib::Server server;
    std::mutex mutex;
    std::string signature;
    server.Post("/ok", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        signature = req.get_header_value("Authorization");
        res.set_content("{\"accepted\":1}", "application/json");
    });
    server.Post("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    GameClient::CGame* game = GameClient::CGame::install(new GameClient::CGame());
    Quarrin* root = Quarrin::create(20.0f);
    root->createWorld("", nullptr);
    lua_State* L = root->getWorld()->getLuaEngine()->getLuaState();
    ASSERT_EQ(luaL_dostring(L, "seen = {} function client_event(name, id, text) "
                               "seen[#seen + 1] = name .. ' ' .. id .. ' ' .. text end"),
              LUA_OK);

    const std::string first =
        "Quarrin.Instance():postGameAnalyticsRequest(1, '" + base + "/ok', '{}', false, '')";
    ASSERT_EQ(luaL_dostring(L, first.c_str()), LUA_OK);
    ASSERT_EQ(luaL_dostring(L, ("local q = Quarrin.Instance() q:initGameAnalyticsSecretKey('k') "
                                "q:postGameAnalyticsRequest(2, '" +
                                base +
                                "/ok', '{}', true, '') "
                                "q:postGameAnalyticsRequest(3, '" +
                                base + "/fail', '{}', false, '')")
                                   .c_str()),
              LUA_OK);
    root->pendingResults.clear(); // waits for both requests
    while (game->m_asyncCalls.realCall()) {
    }
    ASSERT_EQ(luaL_dostring(L, "table.sort(seen) return table.concat(seen, ',')"), LUA_OK);
    EXPECT_STREQ(lua_tostring(L, -1), "http_response 1 {\"status_code\":0},http_response 2 {\"accepted\":1},"
                                      "http_response 3 {\"status_code\":500}");
    EXPECT_FALSE(signature.empty());

    setGameAnalyticsSecretKey("");
    Quarrin::destroy();
    GameClient::CGame::destroy();
    server.stop();
    serving.join();
}

} // namespace
} // namespace QUARRIN
