#include "game_interface.h"

#include "Util/LuaModules.h"
#include "gameenv.h"
#include "kernel/game/proto_notify.h"

#include <QJsonDocument>
#include <QUuid>

#include <lua.hpp>

namespace {

// A new random UUID as 36 lower-case characters with hyphens, without braces.
int GenUuid(lua_State* L)
{
    const QByteArray uuid = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    lua_pushlstring(L, uuid.constData(), static_cast<size_t>(uuid.size()));
    return 1;
}

// The editor runs outside the game scope for the length of a notification, however it ends.
class OutsideGame
{
public:
    OutsideGame() { GameEnv::Instance()->LeaveGame(); }
    ~OutsideGame() { GameEnv::Instance()->EnterGame(); }
};

} // namespace

std::string GameInterface::notifyHost(const char* text)
{
    QJsonObject answer;
    {
        OutsideGame outside;
        answer = process_request(text);
    }
    return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
}

void GameInterface::registerLuaModules(lua_State* L)
{
    QUARRIN::requireModules(
        L, {"lpeg", "ssl.core", "ssl.context", "ssl.x509", "ssl.config", "socket.core", "mime.core"});
    lua_pushcfunction(L, GenUuid);
    lua_setglobal(L, "GenUuid");
    // The editor's kernel comes first on the script paths, before the working folder's.
    if (!kernelRoot_.empty()) {
        lua_getglobal(L, "package");
        lua_getfield(L, -1, "path");
        const std::string path = kernelRoot_ + "/?.lua;" + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
        lua_pop(L, 1);
        lua_pushlstring(L, path.data(), path.size());
        lua_setfield(L, -2, "path");
        lua_pop(L, 1);
    }
}
