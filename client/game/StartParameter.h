#pragma once

// Everything the host tells the game client at start: service addresses, folders, the player's
// identity, the game server's address, the window and the mode switches. The host takes a record
// from create, overwrites what it owns and hands it to InitGame, which keeps a copy.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace ZELK {
class SoundEngine;
}

namespace GameClient {

class ShellInterface;

struct StartParameter
{
    // The placeholder login token of a record without a test identity.
    static const char* const kPlaceholderToken;

    std::string baseUrl = "http://dev.mapwright.invalid/";
    std::string editorUrl = "http://api.mapwright.invalid/editorproxy";
    std::string resUploadUrl = "http://cdn.mapwright.invalid/files/upload/";
    std::string signUrl = "http://editor-api.mapwright.invalid/file-api/v1/gen_sign_url";
    std::string picUrl;
    // The error-log service the error reports are posted to; none while empty.
    std::string errorLogUrl;
    std::string rootPath = "./";
    std::string resCachePath;
    std::string configPath = "./logs/client/";
    std::string lang = "zh_CN";
    void* windowHandle = nullptr;
    int32_t windowWidth = 1024;
    int32_t windowHeight = 720;
    float displayScale = 1.0f;
    std::string nickName = "test";
    uint64_t userId = 18576;
    std::string token = kPlaceholderToken;
    std::string userToken = kPlaceholderToken;
    uint64_t inviter = 0;
    bool isMultiplayerGame = false;
    std::string gameNamePrefix;
    std::string gameName = "sample";
    std::string reqId;
    std::string ip = "127.0.0.1";
    uint16_t port = 19130;
    int64_t loginExtraId = 123456789;
    std::string gameRootDir = "./game";
    std::string gameTempDir = "./gameTmp";
    std::string gameMetaDir = "./editor";
    std::string gameMapDir;
    ZELK::SoundEngine* soundEngine = nullptr;
    ShellInterface* shellInterface = nullptr;
    bool needDownloadMap = false;
    bool isDebug = false;
    bool showPlayerControlUi = true;
    bool scriptExceptionAssert = false;
    bool useCustomVersion = false;
    std::string customVersion = "80000";
    int32_t platformId = 2;
    bool isMobileEditor = false;
    bool isEditor = false;
    int32_t editorType = 0;
    bool isServerLib = false;
    bool isEditorTool = false;
    std::string rootExtraText;
    std::string extraResPath;
    int32_t screenOrientation = 0;
    std::string region;
    float logicTickRate = 20.0f;
    bool enterGameWithTeam = false;
    bool isDelayConnect = false;
    bool isLowModel = false;

    // A default record with the first test identity of "testacc.json" in the working folder that
    // no running client holds (its "<userId>.lock" file is taken for the life of the process).
    static StartParameter create();

    // Reads back the fields of the text form; the masked tokens keep their values. False at the
    // first line that is not a field of the form.
    bool readText(const std::string& text);
};

// The text form written to the log at start: "{", one "    name: value" line per field, "}".
// Tokens are masked.
std::ostream& operator<<(std::ostream& out, const StartParameter& p);

} // namespace GameClient
