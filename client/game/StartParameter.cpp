#include "game/StartParameter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cinttypes>
#include <climits>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <ostream>
#include <sstream>
#include <variant>
#include <vector>

#include <rapidjson/document.h>

#include "Log/Log.h"

namespace GameClient {

const char* const StartParameter::kPlaceholderToken = "placeholder-token";

namespace {

const char* const kTokenMask = "******";

// One line of the text form: the field's name and where it lives in the record.
using FieldRef =
    std::variant<std::string StartParameter::*, bool StartParameter::*, uint64_t StartParameter::*,
                 int32_t StartParameter::*, uint16_t StartParameter::*>;
struct TextField
{
    const char* name;
    FieldRef field;
    bool masked;
};

// The fields of the text form, in its order.
const TextField kTextFields[] = {
    {"baseUrl", &StartParameter::baseUrl, false},
    {"editorUrl", &StartParameter::editorUrl, false},
    {"picUrl", &StartParameter::picUrl, false},
    {"rootPath", &StartParameter::rootPath, false},
    {"configPath", &StartParameter::configPath, false},
    {"lang", &StartParameter::lang, false},
    {"nickName", &StartParameter::nickName, false},
    {"userId", &StartParameter::userId, false},
    {"token", &StartParameter::token, true},
    {"userToken", &StartParameter::userToken, true},
    {"inviter", &StartParameter::inviter, false},
    {"isMultiplayerGame", &StartParameter::isMultiplayerGame, false},
    {"ip", &StartParameter::ip, false},
    {"port", &StartParameter::port, false},
    {"gameRootDir", &StartParameter::gameRootDir, false},
    {"gameTempDir", &StartParameter::gameTempDir, false},
    {"gameMetaDir", &StartParameter::gameMetaDir, false},
    {"gameMapDir", &StartParameter::gameMapDir, false},
    {"gameName", &StartParameter::gameName, false},
    {"needDownloadMap", &StartParameter::needDownloadMap, false},
    {"platformId", &StartParameter::platformId, false},
    {"isDebug", &StartParameter::isDebug, false},
    {"isEditor", &StartParameter::isEditor, false},
    {"isMobileEditor", &StartParameter::isMobileEditor, false},
    {"isServerLib", &StartParameter::isServerLib, false},
    {"editorType", &StartParameter::editorType, false},
    {"resUploadUrl", &StartParameter::resUploadUrl, false},
    {"isDelayConnect", &StartParameter::isDelayConnect, false},
    {"reqId", &StartParameter::reqId, false},
    {"isLowModel", &StartParameter::isLowModel, false},
};

void writeValue(std::ostream& out, const StartParameter& p, const FieldRef& ref)
{
    std::visit(
        [&](auto member) {
            using T = std::decay_t<decltype(p.*member)>;
            if constexpr (std::is_same_v<T, bool>)
                out << (p.*member ? 1 : 0);
            else
                out << p.*member;
        },
        ref);
}

bool readValue(StartParameter& p, const FieldRef& ref, const std::string& text)
{
    return std::visit(
        [&](auto member) {
            using T = std::decay_t<decltype(p.*member)>;
            if constexpr (std::is_same_v<T, std::string>) {
                p.*member = text;
                return true;
            } else {
                std::istringstream in(text);
                long long signedValue = 0;
                unsigned long long unsignedValue = 0;
                if constexpr (std::is_same_v<T, uint64_t> || std::is_same_v<T, uint16_t>) {
                    if (text.empty() || text[0] == '-' || !(in >> unsignedValue) ||
                        unsignedValue > std::numeric_limits<T>::max())
                        return false;
                    p.*member = static_cast<T>(unsignedValue);
                } else {
                    if (!(in >> signedValue) || signedValue < std::numeric_limits<T>::min() ||
                        signedValue > std::numeric_limits<T>::max())
                        return false;
                    p.*member = static_cast<T>(signedValue);
                }
                return in.eof() || in.peek() == std::char_traits<char>::eof();
            }
        },
        ref);
}

struct Account
{
    int64_t userId;
    std::string name;
    std::string token;
};

std::vector<Account> readAccounts()
{
    std::vector<Account> accounts;
    std::ifstream file("testacc.json", std::ios::binary);
    if (!file)
        return accounts;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsArray())
        return accounts;
    for (const rapidjson::Value& entry : doc.GetArray()) {
        if (!entry.IsObject())
            continue;
        auto enable = entry.FindMember("enable");
        if (enable != entry.MemberEnd() && enable->value.IsBool() && !enable->value.GetBool())
            continue;
        Account account{0, "test", StartParameter::kPlaceholderToken};
        auto id = entry.FindMember("userId");
        if (id != entry.MemberEnd() && id->value.IsInt())
            account.userId = id->value.GetInt();
        auto name = entry.FindMember("name");
        if (name != entry.MemberEnd() && name->value.IsString())
            account.name = name->value.GetString();
        auto token = entry.FindMember("token");
        if (token != entry.MemberEnd() && token->value.IsString())
            account.token = token->value.GetString();
        accounts.push_back(std::move(account));
    }
    return accounts;
}

// The lock files this process holds: each stays locked (and present) until the process ends; a
// file left by a process that died is not locked and so free again.
struct HeldLocks
{
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> files;
    ~HeldLocks()
    {
        for (auto& [fd, name] : files) {
            ::unlink(name.c_str());
            ::close(fd);
        }
    }
};

HeldLocks& heldLocks()
{
    static HeldLocks locks;
    return locks;
}

bool takeLock(const std::string& name)
{
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return true; // the account is used anyway
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    HeldLocks& locks = heldLocks();
    std::lock_guard<std::mutex> lock(locks.mutex);
    locks.files.emplace_back(fd, name);
    return true;
}

} // namespace

StartParameter StartParameter::create()
{
    const std::vector<Account> accounts = readAccounts();
    for (const Account& account : accounts) {
        if (!takeLock(std::to_string(account.userId) + ".lock"))
            continue;
        StartParameter p;
        p.userId = static_cast<uint64_t>(account.userId);
        p.nickName = account.name;
        p.token = account.token;
        return p;
    }
    const unsigned long long count = accounts.size();
    ZELK_LOG_ERROR(
        "There cannot be more than %llu clients started at the same time. If there're less than %llu "
        "clients, please delete <id>.lock files to free up the available ids. ",
        count, count);
    return StartParameter();
}

bool StartParameter::readText(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line == "{" || line == "}")
            continue;
        if (line.compare(0, 4, "    ") != 0)
            return false;
        const size_t colon = line.find(": ", 4);
        if (colon == std::string::npos)
            return false;
        const std::string name = line.substr(4, colon - 4);
        const std::string value = line.substr(colon + 2);
        bool known = false;
        for (const TextField& f : kTextFields) {
            if (name != f.name)
                continue;
            known = true;
            if (!f.masked && !readValue(*this, f.field, value))
                return false;
        }
        if (!known)
            return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const StartParameter& p)
{
    out << "{\n";
    for (const TextField& f : kTextFields) {
        out << "    " << f.name << ": ";
        if (f.masked)
            out << kTokenMask;
        else
            writeValue(out, p, f.field);
        out << '\n';
    }
    return out << "}\n";
}

} // namespace GameClient
