#include "Input/InputSystem.h"

#include <algorithm>

#include <lua.hpp>

#include "Input/LuaInputHandler.h"
#include "Log/Log.h"
#include "LuaRegister/Template/LuaEngine.h"

namespace QUARRIN {

bool TouchScreenInput::removeConsumedTouches() const
{
    if (touches.size() == consumedTouchIds.size())
        return true;
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [this](const SingleTouch& t) { return consumedTouchIds.count(t.id) != 0; }),
                  touches.end());
    consumedTouchIds.clear();
    return touches.empty();
}

void InputSystem::addHandler(std::shared_ptr<InputHandler> handler, float priority)
{
    if (isHandlingInput()) {
        ZELK_LOG_ERROR("Cannot add input handler when InputSystem is handling an input");
        return;
    }
    auto it = std::find_if(handlers_.begin(), handlers_.end(),
                           [priority](const HandlerEntry& e) { return e.priority > priority; });
    handlers_.insert(it, HandlerEntry{priority, std::move(handler)});
}

bool InputSystem::handleInput(Offer offer)
{
    Offer saved = currentInput_;
    currentInput_ = std::move(offer);
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
        Offer current = currentInput_;
        if (current(*handlers_[i].handler)) {
            currentInput_ = std::move(saved);
            return true;
        }
    }
    currentInput_ = std::move(saved);
    return false;
}

bool InputSystem::handleInput(const TouchScreenInput& input)
{
    return handleInput([&input](InputHandler& h) { return h.handleInput(input); });
}

bool InputSystem::handleInput(const KeyboardInput& input)
{
    return handleInput([&input](InputHandler& h) { return h.handleInput(input); });
}

bool InputSystem::handleInput(const MouseInput& input)
{
    return handleInput([&input](InputHandler& h) { return h.handleInput(input); });
}

template <class Record> void InputSystem::replaceInput(const Record& input)
{
    if (!isHandlingInput()) {
        ZELK_LOG_ERROR("Cannot change input when InputSystem is not handling an input");
        return;
    }
    currentInput_ = [copy = input](InputHandler& h) { return h.handleInput(copy); };
}

void InputSystem::changeInput(const TouchScreenInput& input)
{
    replaceInput(input);
}

void InputSystem::changeInput(const KeyboardInput& input)
{
    replaceInput(input);
}

void InputSystem::changeInput(const MouseInput& input)
{
    replaceInput(input);
}

void InputSystem::luaAddHandler(lua_State* L, int tableIndex, float priority)
{
    if (isHandlingInput()) {
        ZELK_LOG_ERROR("Cannot add input handler when InputSystem is handling an input");
        return;
    }
    const LUA_REGISTER::TableVisitor table(L, tableIndex);
    addHandler(std::make_shared<LuaInputHandler>(table), priority);
    if (LUA_REGISTER::LuaEngine* engine = LUA_REGISTER::LuaEngine::fromState(L)) {
        engine->addCloseHook([table](lua_State*) {
            if (InputSystem* system = InputSystem::Instance()) {
                table.push(table.state());
                system->luaRemoveHandler(table.state(), -1);
                lua_pop(table.state(), 1);
            }
        });
    }
}

void InputSystem::luaRemoveHandler(lua_State* L, int tableIndex)
{
    if (isHandlingInput()) {
        ZELK_LOG_ERROR("Cannot remove input handler when InputSystem is handling an input");
        return;
    }
    const LUA_REGISTER::TableVisitor table(L, tableIndex);
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [&table](const HandlerEntry& e) {
                                       auto* lua = dynamic_cast<LuaInputHandler*>(e.handler.get());
                                       return lua && lua->table == table;
                                   }),
                    handlers_.end());
}

} // namespace QUARRIN
