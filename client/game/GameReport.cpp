// Script errors and crash data reported to the host and the error-log service, and the reports of
// a game that ended before the player entered it.

#include "game/game.h"

#include <openssl/sha.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdio>

#include "Log/Log.h"
#include "Network/ClientHttpRequest.h"
#include "ShellInterface.h"
#include "Util/UThreadBase.h"

namespace GameClient {

namespace {

std::string sha1Hex(const std::string& text)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    char hex[SHA_DIGEST_LENGTH * 2 + 1];
    for (int i = 0; i < SHA_DIGEST_LENGTH; ++i)
        std::snprintf(hex + i * 2, 3, "%02x", digest[i]);
    return std::string(hex, SHA_DIGEST_LENGTH * 2);
}

// Counts the crash reports of the process; used on the main thread only.
uint64_t s_reportCounter = 0;

} // namespace

void CGame::dataReportError(const std::string& text)
{
    if (static_cast<int32_t>(ZELK::UThread::getCurrentThreadId()) != m_mainThreadId) {
        m_asyncCalls.post([this, text] {
            if (m_shell && m_bGameNeedReport)
                reportErrorInternal(text, nullptr, 0, nullptr);
        });
        return;
    }
    if (m_shell && m_bGameNeedReport)
        reportErrorInternal(text, nullptr, 0, nullptr);
}

void CGame::reportErrorInternal(const std::string& text, const char* fileData, size_t fileSize,
                                const char* fileName)
{
    reportCrashData(text, false);
    const std::string address = m_startParam.ip + ":" + std::to_string(m_startParam.port);
    const std::string report = m_shell ? m_shell->reportError(text, address, std::string()) : std::string();
    if (!m_startParam.errorLogUrl.empty())
        QUARRIN::ClientHttpRequest::asyncReportError(0, m_startParam.errorLogUrl + kErrorLogPath, report,
                                                     fileData, fileSize, fileName, {});
    if (m_shell)
        m_shell->onReportErrorText(m_startParam.gameName + " " + text);
    ZELK::Log::capture(__FILE__, __LINE__, "GameClient::CGame::reportErrorInternal", ZELK::LogLevel::Error,
                       "CGame::dataReportError: error msg: %s", text.c_str());
}

void CGame::reportCrashData(const std::string& text, bool engineError)
{
    if (text.empty() || !m_shell)
        return;
    const std::string digest = sha1Hex(text);
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string userId = std::to_string(m_startParam.userId);
    const std::string id = userId + std::to_string(now) + std::to_string(++s_reportCounter);
    const std::string gameType = m_startParam.isMobileEditor ? std::string("g2054") : m_startParam.gameName;

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    const auto member = [&out](const char* key, const std::string& value) {
        out.Key(key);
        out.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    };
    out.StartObject();
    member("sdk", "quba");
    member("event", "report_crash_data");
    member("id", id);
    member("game_type", gameType);
    member("user_id", userId);
    out.Key("event_time");
    out.Int64(now);
    member("error_type", engineError ? "engine_error" : "script_error");
    member("stack_data", text);
    member("stack_data_sha1", digest);
    out.EndObject();
    m_shell->onDataReport("report_crash_data", std::string(buffer.GetString(), buffer.GetSize()));
}

void CGame::reportGameOver(const std::string& text)
{
    if (m_bEnteredGame)
        return;
    m_bGameOverReported = true;
    const std::string value = "16 " + text;
    dataReport("engine2_game_error_code_new", value);
    dataReportNotType("engine2_enter_game_status_new", value, false);
}

} // namespace GameClient
