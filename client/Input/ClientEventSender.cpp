#include "Input/ClientEventSender.h"

#include "Input/InputHandlers.h"
#include "LuaRegister/Template/LuaEngine.h"
#include "Quarrin/cWorld/Quarrin.h"
#include "Quarrin/cWorld/WorldClient.h"
#include "UI/Touch.h"

namespace QUARRIN {

namespace {

// One screen event per touch, when the world's scripts listen for client events.
void emit(const TouchScreenInput& input, const char* event, bool trackedOnly)
{
    Quarrin* root = Quarrin::Instance();
    WorldClient* world = root ? root->getWorld() : nullptr;
    LUA_REGISTER::LuaEngine* lua = world ? world->getLuaEngine() : nullptr;
    if (!lua)
        return;
    lua_State* L = lua->getLuaState();
    const bool listening = lua_getglobal(L, "client_event") == LUA_TFUNCTION;
    lua_pop(L, 1);
    if (!listening)
        return;
    const ZELK::TouchManager* touches = ZELK::TouchManager::Instance();
    for (const auto& t : input.touches) {
        if (trackedOnly && !(touches && touches->getTouch(t.id)))
            continue;
        lua->callFunction("client_event", "emit_event", event, t.position.x, t.position.y, t.id);
    }
}

} // namespace

bool ClientEventSender::handleInput(const TouchScreenInput& input)
{
    switch (input.subtype) {
    case TouchScreenInput::BEGIN:
        onTouchBegin(input);
        break;
    case TouchScreenInput::END:
        onTouchEnd(input);
        break;
    case TouchScreenInput::MOVE:
        onTouchMove(input);
        break;
    default:
        break;
    }
    return false;
}

bool ClientEventSender::handleInput(const MouseInput& input)
{
    // Cancels and the wheel become records the sender does not report.
    TouchScreenInput touches;
    return mouseAsTouches(input, touches) && handleInput(touches);
}

void ClientEventSender::onTouchBegin(const TouchScreenInput& input)
{
    emit(input, "EVENT_SCREEN_TOUCH_BEGIN", false);
}

void ClientEventSender::onTouchMove(const TouchScreenInput& input)
{
    emit(input, "EVENT_SCREEN_TOUCH_MOVE", true);
}

void ClientEventSender::onTouchEnd(const TouchScreenInput& input)
{
    emit(input, "EVENT_SCREEN_TOUCH_END", false);
}

} // namespace QUARRIN
