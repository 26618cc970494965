#include "game_interface.h"

#include "game_entry.h"
#include "gameenv.h"
#include "kernel/game/proto_notify.h"
#include "lua_json.h"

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
    luaL_requiref(L, "editor.core", luaopen_editor_core, 0);
    luaL_requiref(L, "editor.json", luaopen_editor_json, 0);
    lua_pushcfunction(L, GenUuid);
    lua_setglobal(L, "GenUuid");
}
