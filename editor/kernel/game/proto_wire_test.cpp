// Exact request texts of the builders whose texts the other request tests leave open: compact
// JSON, members in ascending key order, "params" absent, empty or filled as each request sends it.

#include "kernel/game/meta.h"
#include "kernel/game/proto_meta.h"
#include "kernel/game/proto_module.h"
#include "kernel/game/proto_save.h"
#include "log_capture.h"
#include "recording_transport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(WireTexts, MetaModuleSaveAndAccountRequests)
{
    bool ok = false;
    QJsonObject obj;
    QString text;
    std::vector<std::string> list;
    prop_map props;
    std::string id;
    meta* m = nullptr;
    const struct
    {
        std::function<void()> send;
        const char* text;
    } cases[] = {
        {[&] { request_meta("Box", &m); }, R"({"params":["Box"],"proto":"META","type":"META"})"},
        {[&] { request_module_list(list); }, R"({"proto":"MODULE","type":"MODULE_LIST"})"},
        {[&] { request_item_list("map", list); },
         R"({"params":["map"],"proto":"MODULE","type":"ITEM_LIST"})"},
        {[&] { request_item_prop("map", "lobby", props); },
         R"({"params":["map","lobby"],"proto":"MODULE","type":"ITEM_PROP"})"},
        {[&] { request_item_data("map", "lobby", id); },
         R"({"params":["map","lobby"],"proto":"MODULE","type":"ITEM_DATA"})"},
        {[&] { request_save(); }, R"({"params":["SAVE"],"proto":"GAME","type":"OP"})"},
        {[&] { request_save_item_by_path("block_list", "wall", "/tmp/wall.json"); },
         R"({"params":["block_list","wall","/tmp/wall.json"],"type":"save_item_by_path"})"},
        {[&] { request_login("user", "secret", ok); },
         R"({"params":["user","secret"],"type":"request_login"})"},
        {[&] { request_logout(ok); }, R"({"params":[],"type":"request_logout"})"},
        {[&] { request_simple_game_list(ok, obj); }, R"({"params":[],"type":"request_simple_game_list"})"},
        {[&] { request_basic_info(ok, obj); }, R"({"params":[],"type":"request_basic_info"})"},
        {[&] {
             request_upload_game(QJsonObject{{"name", "g"}}, ok, obj);
         },
         R"({"params":[{"name":"g"}],"type":"request_upload_game"})"},
        {[&] { request_game_latest_version("g1", "beta", ok, obj); },
         R"({"params":["g1","beta"],"type":"request_game_latest_version"})"},
        {[&] { request_game_types(ok, obj); }, R"({"params":[],"type":"request_game_types"})"},
        {[&] { request_get_lang_type(text); }, R"({"params":[],"type":"request_get_lang_type"})"},
        {[&] { request_zip(text); }, R"({"params":[],"type":"zip"})"},
    };
    RecordingTransport kernel; // refuses them all: only the texts matter here
    LogCapture quiet;
    for (const auto& c : cases) {
        kernel.ClearRequests();
        c.send();
        EXPECT_EQ(kernel.Requests(), std::vector<std::string>{c.text});
    }
    EXPECT_EQ(m, nullptr);
}

} // namespace
