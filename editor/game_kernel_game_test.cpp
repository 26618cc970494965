// The kernel's project data on disk and its GAME operations: saving into the game folder and
// reading it back, the modified flag, closing, the quality level, the signed-out account answers
// and the requests nobody answers.

#include "kernel_host.h"
#include "log_capture.h"

#include <QDir>
#include <QFile>

namespace {

const char* kSave = R"({"params":["SAVE"],"proto":"GAME","type":"OP"})";
const char* kFlagOn = R"({"params":{"modified":true},"type":"MODIFY_FLAG"})";
const char* kFlagOff = R"({"params":{"modified":false},"type":"MODIFY_FLAG"})";

std::string Assign(const char* tree, const char* key, const char* value)
{
    return std::string(R"({"params":[")") + tree + R"(","",")" + key + R"(",)" + value +
           R"(],"proto":"VALUE","type":"OP_ASSIGN"})";
}

class GameKernelGame : public KernelTest
{
protected:
    QString ConfigFile() const { return game_.filePath("game_config.json"); }
    QStringList GameFiles() const
    {
        return QDir(game_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }
};

TEST_F(GameKernelGame, SaveThenReopenReadsTheSameData)
{
    EXPECT_TRUE(Ok(Assign("TREE_ID_GAME_CONFIG", "disable_block", "true")));
    EXPECT_TRUE(Ok(Assign("TREE_ID_GAME_CONFIG", "disable_storage", "true")));
    const std::vector<std::string> notes = TakeNotes();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[1], kFlagOn) << "raised once, after the first change";
    EXPECT_TRUE(GameFiles().isEmpty()) << "nothing is written before a save";

    EXPECT_EQ(Raw(kSave), R"({"ok":true})");
    EXPECT_EQ(TakeNotes(), std::vector<std::string>{kFlagOff});
    EXPECT_EQ(GameFiles(), QStringList{"game_config.json"});
    QFile file(ConfigFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), R"({"__OBJ_TYPE":"GameConfig","disable_block":true,"disable_storage":true})");

    // An unmodified project saves without telling anything.
    EXPECT_EQ(Raw(kSave), R"({"ok":true})");
    EXPECT_TRUE(TakeNotes().empty());

    game_kernel_close();
    ASSERT_TRUE(Open());
    EXPECT_EQ(
        Raw(R"({"params":["TREE_ID_GAME_CONFIG"],"proto":"VALUE","type":"TREE_SYNC"})"),
        R"({"data":{"__OBJ_TYPE":"GameConfig","disable_block":true,"disable_storage":true},"ok":true})");
}

TEST_F(GameKernelGame, EditorStateIsNotProjectData)
{
    EXPECT_TRUE(Ok(Assign("TREE_ID_SCENE_STATE", "active_map", R"("map1")")));
    EXPECT_EQ(TakeNotes().size(), 1u) << "no modified flag";
    EXPECT_TRUE(Ok(kSave));
    EXPECT_TRUE(GameFiles() == QStringList{"game_config.json"});
}

TEST_F(GameKernelGame, AFailedSaveKeepsTheOldFileAndTheFlag)
{
    EXPECT_TRUE(Ok(Assign("TREE_ID_GAME_CONFIG", "disable_block", "true")));
    TakeNotes();
    // A folder in the file's place cannot be replaced.
    ASSERT_TRUE(QDir(game_.path()).mkdir("game_config.json"));
    EXPECT_EQ(Raw(kSave), R"({"ok":false})");
    EXPECT_TRUE(TakeNotes().empty()) << "still modified";
    EXPECT_EQ(GameFiles(), QStringList{"game_config.json"}) << "no temporary file left";
    EXPECT_TRUE(QFileInfo(ConfigFile()).isDir());

    ASSERT_TRUE(QDir(game_.path()).rmdir("game_config.json"));
    EXPECT_EQ(Raw(kSave), R"({"ok":true})");
    EXPECT_EQ(TakeNotes(), std::vector<std::string>{kFlagOff});
}

TEST_F(GameKernelGame, RequestsChooseNoPath)
{
    EXPECT_TRUE(Ok(Assign("TREE_ID_GAME_CONFIG", "disable_block", "true")));
    EXPECT_TRUE(Ok(R"({"params":["SAVE","../elsewhere.json","/tmp/x"],"proto":"GAME","type":"OP"})"));
    EXPECT_EQ(GameFiles(), QStringList{"game_config.json"});
    EXPECT_FALSE(QFile::exists(game_.filePath("../elsewhere.json")));
}

TEST_F(GameKernelGame, AnUnreadableProjectFileStopsTheOpening)
{
    game_kernel_close();
    for (const char* text : {"{not json", R"({"__OBJ_TYPE":"GameConfig","disable_block":"yes"})"}) {
        QFile file(ConfigFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Open()) << text;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("game_config.json"), std::string::npos);
    }
    // Members the type no longer has are dropped, missing ones take their defaults.
    QFile file(ConfigFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"disable_storage":true,"retired":1})");
    file.close();
    ASSERT_TRUE(Open());
    EXPECT_EQ(
        Raw(R"({"params":["TREE_ID_GAME_CONFIG"],"proto":"VALUE","type":"TREE_SYNC"})"),
        R"({"data":{"__OBJ_TYPE":"GameConfig","disable_block":false,"disable_storage":true},"ok":true})");
}

TEST_F(GameKernelGame, CloseDropsTheProject)
{
    EXPECT_TRUE(Ok(Assign("TREE_ID_GAME_CONFIG", "disable_block", "true")));
    EXPECT_EQ(Raw(R"({"params":["CLOSE"],"proto":"GAME","type":"OP"})"), R"({"ok":true})");
    EXPECT_FALSE(Ok(R"({"params":["TREE_ID_GAME_CONFIG"],"proto":"VALUE","type":"TREE_SYNC"})"));
    EXPECT_FALSE(Ok(kSave));
    EXPECT_TRUE(GameFiles().isEmpty());
}

TEST_F(GameKernelGame, QualityLevel)
{
    const std::pair<const char*, bool> cases[] = {
        {"0", true},   {"2", true},    {"2.0", true},    {"3", false},
        {"-1", false}, {"1.5", false}, {"\"1\"", false},
    };
    for (const auto& [level, ok] : cases) {
        EXPECT_EQ(
            Ok(std::string(R"({"params":["QUALITYLEVEL",)") + level + R"(],"proto":"GAME","type":"OP"})"), ok)
            << level;
    }
    EXPECT_FALSE(Ok(R"({"params":["QUALITYLEVEL"],"proto":"GAME","type":"OP"})"));
}

TEST_F(GameKernelGame, UnroutableRequestsAreRefused)
{
    const char* requests[] = {
        "",
        "not json",
        "[1]",
        "{}",
        "null",
        R"({"type":5})",
        R"({"proto":"VALUE","type":"NO_SUCH_REQUEST","params":[]})",
        R"({"proto":"NO_SUCH_PROTO","type":"OP_ASSIGN","params":[]})",
        R"({"proto":null,"type":"is_login"})",
        R"({"proto":"value","type":"TREE_SYNC","params":["TREE_ID_GAME_CONFIG"]})",
        R"({"type":"no_such_short_request","params":[]})",
        R"({"type":"TREE_SYNC","params":["TREE_ID_GAME_CONFIG"]})",
        R"({"proto":"GAME","type":"OP","params":["NO_SUCH_OP"]})",
        R"({"proto":"GAME","type":"OP","params":[]})",
        R"({"proto":"GAME","type":"OP","params":[{"SAVE":1}]})",
        R"({"proto":"GAME","type":"OP","params":"SAVE"})",
        R"({"proto":"VALUE","type":"TREE_SYNC","params":{"id":"TREE_ID_GAME_CONFIG"}})",
    };
    for (const char* request : requests)
        EXPECT_EQ(Raw(request), R"({"ok":false})") << request;
    EXPECT_EQ(TakeNotes(), std::vector<std::string>{});
}

TEST_F(GameKernelGame, AccountQueriesAnswerSignedOut)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type":"is_login","params":[]})", R"({"name":"","ok":false})"},
        {R"({"type":"request_logout","params":[]})", R"({"ok":true})"},
        {R"({"type":"request_web_get_url"})", R"({"ok":false,"url":""})"},
        {R"({"type":"request_simple_game_list","params":[]})", R"({"list":{},"ok":false})"},
        {R"({"type":"request_basic_info","params":[]})", R"({"obj":{},"ok":false})"},
        {R"({"type":"request_upload_game","params":[{"name":"g"}]})", R"({"obj":{},"ok":false})"},
        {R"({"type":"request_game_latest_version","params":["a","b"]})", R"({"obj":{},"ok":false})"},
        {R"({"type":"request_gen_sign_url","params":[1,"a",2]})", R"({"obj":{},"ok":false})"},
        {R"({"type":"request_game_types","params":[]})", R"({"obj":{},"ok":false})"},
        {R"({"type":"request_get_lang_type","params":[]})", R"({"lang":"","ok":false})"},
        {R"({"type":"get_md5","params":["game_config.json"]})", R"({"md5":"","ok":false})"},
        {R"({"type":"zip","params":[]})", R"({"ok":false,"path":""})"},
        {R"({"type":"request_web_login","params":["token"]})", R"({"ok":false})"},
    };
    for (const auto& [request, answer] : cases)
        EXPECT_EQ(Raw(request), answer) << request;
}

TEST_F(GameKernelGame, CredentialsAreNeverLogged)
{
    const std::string secret = "s3cr3t-passw0rd";
    LogCapture log;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Raw(R"({"type":"request_login","params":["someone",")" + secret + R"("]})"), R"({"ok":false})");
    EXPECT_EQ(Raw(R"({"type":"request_login","params":["someone",")" + secret + R"(")"), R"({"ok":false})");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find(secret), std::string::npos);
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

} // namespace
