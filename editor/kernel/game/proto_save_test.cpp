// Saving, the game operations and the account queries: the requests they send, the answers they
// accept, and the end of an asynchronous save on the shared timer.

#include "kernel/game/proto_save.h"

#include "json_text.h"
#include "kernel_host.h"
#include "log_capture.h"
#include "recording_transport.h"
#include "signal_hub.h"
#include "utils/qt_art.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>

namespace {

void Pump(int passes = 3)
{
    for (int i = 0; i < passes; ++i)
        QCoreApplication::processEvents();
}

class AsyncSave : public ::testing::Test
{
protected:
    AsyncSave()
    {
        started_ = QObject::connect(Signal::GetInst(), &Signal::onAnsyncSaveStarted,
                                    [this](bool openDialog, int& progress, int& total) {
                                        openDialog_ = openDialog;
                                        progress_ = &progress;
                                        total_ = &total;
                                        total += work_;
                                    });
        finished_ = QObject::connect(Signal::GetInst(), &Signal::onSaveFinished, [this](bool succ) {
            events_.push_back(succ ? "finished true" : "finished false");
        });
    }
    ~AsyncSave() override
    {
        QObject::disconnect(started_);
        QObject::disconnect(finished_);
    }

    std::function<void(bool)> Callback()
    {
        return [this](bool succ) { events_.push_back(succ ? "callback true" : "callback false"); };
    }

    utils::UniTimer timer_{nullptr};
    RecordingTransport kernel_;
    int work_ = 0; // what the listener registers for each save
    bool openDialog_ = false;
    int* progress_ = nullptr;
    int* total_ = nullptr;
    std::vector<std::string> events_;
    QMetaObject::Connection started_, finished_;
};

TEST_F(AsyncSave, EndsWhenTheListenersWorkIsDone)
{
    kernel_.On("OP", RecordingTransport::Ok());
    work_ = 2;
    EXPECT_TRUE(request_async_save(Callback(), true));
    EXPECT_TRUE(openDialog_);
    EXPECT_EQ(kernel_.Requests(),
              std::vector<std::string>{R"({"params":["SAVE"],"proto":"GAME","type":"OP"})"});
    ASSERT_NE(total_, nullptr);
    EXPECT_EQ(*total_, 2);
    Pump();
    *progress_ += 1;
    Pump();
    EXPECT_TRUE(events_.empty()) << "not before the work is done";
    *progress_ += 1;
    Pump();
    EXPECT_EQ(events_, (std::vector<std::string>{"callback true", "finished true"}));
}

TEST_F(AsyncSave, AFailedSaveEndsWithFalse)
{
    kernel_.On("OP", RecordingTransport::Refused());
    EXPECT_FALSE(request_async_save(Callback(), false));
    EXPECT_TRUE(events_.empty()) << "the end comes on a tick";
    Pump();
    EXPECT_EQ(events_, (std::vector<std::string>{"callback false", "finished false"}));

    events_.clear();
    kernel_.NoAnswer("OP");
    EXPECT_FALSE(request_async_save(nullptr, false));
    Pump();
    EXPECT_EQ(events_, std::vector<std::string>{"finished false"});
}

TEST_F(AsyncSave, ASaveWhileWorkIsOutstandingIsRefusedAndToldSo)
{
    kernel_.On("OP", RecordingTransport::Ok());
    work_ = 3;
    EXPECT_TRUE(request_async_save(Callback(), false));
    *progress_ = 1;
    int* firstProgress = progress_;
    kernel_.ClearRequests();
    progress_ = nullptr;

    EXPECT_FALSE(request_async_save(Callback(), false));
    EXPECT_TRUE(kernel_.Requests().empty());
    EXPECT_EQ(progress_, nullptr) << "nothing emitted";
    EXPECT_TRUE(events_.empty()) << "not told inside the call";
    Pump();
    EXPECT_EQ(events_, std::vector<std::string>{"callback false"});

    *firstProgress = 3;
    Pump();
    EXPECT_EQ(events_, (std::vector<std::string>{"callback false", "callback true", "finished true"}));
}

TEST_F(AsyncSave, EachSaveKeepsItsOwnCounters)
{
    kernel_.On("OP", RecordingTransport::Ok());
    EXPECT_TRUE(request_async_save(Callback(), false)); // no work registered
    work_ = 1;
    EXPECT_TRUE(request_async_save(Callback(), false)); // one unit of work
    Pump();
    // The first save ends; the second's counters are untouched by it and it waits for its work.
    EXPECT_EQ(events_, (std::vector<std::string>{"callback true", "finished true"}));
    EXPECT_EQ(*total_, 1);
    *progress_ = 1;
    Pump();
    EXPECT_EQ(events_.size(), 4u);
}

TEST(SyncSave, EmitsTheEndBeforeReturning)
{
    RecordingTransport kernel;
    int finished = 0;
    const auto c =
        QObject::connect(Signal::GetInst(), &Signal::onSaveFinished, [&](bool succ) { finished += succ; });
    kernel.On("OP", RecordingTransport::Ok());
    EXPECT_TRUE(request_save());
    EXPECT_EQ(finished, 1);
    kernel.On("OP", R"({"ok":false})");
    EXPECT_FALSE(request_save());
    EXPECT_EQ(finished, 1);
    QObject::disconnect(c);
}

TEST(GameOps, RequestTexts)
{
    RecordingTransport kernel;
    kernel.On("OP", RecordingTransport::Ok());
    kernel.NoAnswer("entity_attribute_changes");
    kernel.On("request_test_game", RecordingTransport::Ok());
    EXPECT_TRUE(request_close());
    EXPECT_TRUE(request_quality_level(2));
    EXPECT_TRUE(request_test_game("a", "b", true, 7));
    EXPECT_TRUE(request_entity_attribute_changes(QJsonObject{{"hp", 5}}));
    EXPECT_TRUE(request_region_attribute_changes(QJsonObject()));
    EXPECT_TRUE(request_web_login("token"));
    EXPECT_EQ(kernel.Requests(), (std::vector<std::string>{
                                     R"({"params":["CLOSE"],"proto":"GAME","type":"OP"})",
                                     R"({"params":["QUALITYLEVEL",2],"proto":"GAME","type":"OP"})",
                                     R"({"params":["a","b",true,7],"type":"request_test_game"})",
                                     R"({"params":[{"hp":5}],"type":"entity_attribute_changes"})",
                                     R"({"params":[{}],"type":"region_attribute_changes"})",
                                     R"({"params":["token"],"type":"request_web_login"})",
                                 }));

    kernel.On("save_item_by_path", R"({"ok":false})");
    LogCapture log;
    EXPECT_FALSE(request_save_item_by_path("block_list", "item", "/tmp/out"));
    EXPECT_TRUE(log.Lines().empty()) << "a refused export is not logged";
    kernel.On("save_item_by_path", R"({"ok":"true"})");
    EXPECT_FALSE(request_save_item_by_path("block_list", "item", "/tmp/out"));
    EXPECT_TRUE(log.Contains(R"(LOG_PROCESS_ERROR(resp["ok"].isBool()))"));
}

TEST(AccountQueries, OkIsHandedOverAndPayloadsChecked)
{
    RecordingTransport kernel;
    LogCapture log;
    bool ok = true;
    QString name = "old";

    kernel.On("is_login", R"({"ok":false,"name":""})");
    EXPECT_TRUE(request_is_login(ok, name));
    EXPECT_FALSE(ok);
    EXPECT_EQ(name, "");
    kernel.On("is_login", R"({"ok":true})");
    name = "kept";
    EXPECT_FALSE(request_is_login(ok, name));
    EXPECT_TRUE(ok);
    EXPECT_EQ(name, "kept");
    EXPECT_TRUE(log.Contains(R"(LOG_PROCESS_ERROR(resp["name"].isString()) at line)"));
    EXPECT_EQ(kernel.RequestsOf("is_login").front(), R"({"params":[],"type":"is_login"})");

    QString url = "old";
    kernel.On("request_web_get_url", R"({"ok":false,"url":"https://x"})");
    EXPECT_FALSE(request_web_get_url(url));
    EXPECT_EQ(url, "https://x");
    EXPECT_EQ(kernel.RequestsOf("request_web_get_url").front(), R"({"type":"request_web_get_url"})");

    QJsonObject obj{{"keep", 1}};
    kernel.On("request_basic_info", R"({"ok":true,"obj":[]})");
    EXPECT_FALSE(request_basic_info(ok, obj));
    EXPECT_EQ(obj, (QJsonObject{{"keep", 1}}));
    EXPECT_TRUE(log.Contains(R"(LOG_PROCESS_ERROR(resp["obj"].isObject()))"));
    kernel.On("request_gen_sign_url", R"({"ok":false,"obj":{"a":1}})");
    EXPECT_TRUE(request_gen_sign_url(1, "t", 2, ok, obj));
    EXPECT_FALSE(ok);
    EXPECT_EQ(obj, (QJsonObject{{"a", 1}}));
    EXPECT_EQ(kernel.RequestsOf("request_gen_sign_url").front(),
              R"({"params":[1,"t",2],"type":"request_gen_sign_url"})");
    QJsonObject list;
    kernel.On("request_simple_game_list", R"({"ok":true,"list":{"g":[]}})");
    EXPECT_TRUE(request_simple_game_list(ok, list));
    EXPECT_TRUE(list.contains("g"));
}

TEST(AccountQueries, TextQueriesRequireOkWhenTheAnswerHasIt)
{
    RecordingTransport kernel;
    LogCapture log;
    QString md5 = "old";
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {R"({"md5":"abc"})", QString("abc")},          {R"({"ok":true,"md5":"def"})", QString("def")},
        {R"({"ok":false,"md5":"ghi"})", std::nullopt}, {R"({"ok":"yes","md5":"ghi"})", std::nullopt},
        {R"({"ok":true,"md5":5})", std::nullopt},      {R"({"ok":true})", std::nullopt},
    };
    for (const auto& [answer, expected] : cases) {
        kernel.On("get_md5", answer);
        const QString before = md5;
        EXPECT_EQ(request_get_md5(md5, "a/b.txt"), expected.has_value()) << answer;
        EXPECT_EQ(md5, expected.value_or(before)) << answer;
    }
    EXPECT_TRUE(log.Contains(R"(LOG_PROCESS_ERROR(resp["ok"].toBool()) at line)"));
    EXPECT_TRUE(log.Contains(R"(LOG_PROCESS_ERROR(resp["md5"].isString()) at line)"));
    EXPECT_EQ(kernel.RequestsOf("get_md5").front(), R"({"params":["a/b.txt"],"type":"get_md5"})");

    QString path, lang;
    kernel.On("zip", R"({"ok":false,"path":"/tmp/game.zip"})");
    EXPECT_FALSE(request_zip(path));
    EXPECT_TRUE(path.isEmpty());
    kernel.On("request_get_lang_type", R"({"lang":"en"})");
    EXPECT_TRUE(request_get_lang_type(lang));
    EXPECT_EQ(lang, "en");
}

// The builders against the real kernel: it saves into the game folder and answers signed out.
using SaveWithKernel = KernelTest;

TEST_F(SaveWithKernel, SavesAndAnswersSignedOut)
{
    EXPECT_TRUE(Ok(
        R"({"params":["TREE_ID_GAME_CONFIG","","disable_storage",true],"proto":"VALUE","type":"OP_ASSIGN"})"));
    EXPECT_TRUE(request_save());
    EXPECT_TRUE(QFile::exists(game_.filePath("game_config.json")));
    EXPECT_TRUE(request_quality_level(1));
    EXPECT_FALSE(request_quality_level(7));

    bool ok = true;
    QString name = "x";
    EXPECT_TRUE(request_is_login(ok, name));
    EXPECT_FALSE(ok);
    EXPECT_EQ(name, "");
    EXPECT_TRUE(request_login("user", "password", ok));
    EXPECT_FALSE(ok);
    QString md5, zip, lang;
    EXPECT_FALSE(request_get_md5(md5, "game_config.json"));
    EXPECT_FALSE(request_zip(zip));
    EXPECT_FALSE(request_get_lang_type(lang));
    EXPECT_TRUE(request_close());
    EXPECT_FALSE(request_save());
}

} // namespace
