#pragma once

// The game client's single entry for user input: each record is offered to a chain of handlers in
// ascending priority until one consumes it. A handler may replace the record the handlers behind it
// see (changeInput). Handlers may be Lua tables with a "handleInput" method.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "Math/Vector2.h"
#include "Util/Singleton.h"

struct lua_State;

namespace QUARRIN {

enum InputType : int32_t
{
    IT_MOUSE = 1,
    IT_KEYBOARD = 2,
    IT_TOUCH_SCREEN = 3,
};

struct MouseInput
{
    enum SubType : int32_t
    {
        LEFT_DOWN = 1,
        LEFT_UP = 2,
        RIGHT_DOWN = 3,
        RIGHT_UP = 4,
        MOVE = 7,
        CANCEL = 8,
        WHEEL = 9,
    };
    InputType type = IT_MOUSE;
    int32_t subtype = 0;
    ZELK::Vector2 position;
};

struct KeyboardInput
{
    enum SubType : int32_t
    {
        KEY_DOWN = 1,
        KEY_UP = 2,
    };
    InputType type = IT_KEYBOARD;
    int32_t subtype = 0;
    int32_t code = 0;
};

struct TouchScreenInput
{
    enum SubType : int32_t
    {
        BEGIN = 1,
        END = 2,
        MOVE = 3,
        CANCEL = 4,
        WHEEL = 5,
    };
    struct SingleTouch
    {
        int32_t id = 0;
        ZELK::Vector2 position;
    };
    InputType type = IT_TOUCH_SCREEN;
    int32_t subtype = 0;
    // Touch-aware handlers take touches out of a record while it passes them.
    mutable std::vector<SingleTouch> touches;
    mutable std::unordered_set<int32_t> consumedTouchIds;

    // Ends a touch handler's work on the record: the touches it marked consumed leave the record.
    // True when no touch is left (or every touch was marked).
    bool removeConsumedTouches() const;
};

class InputHandler
{
public:
    virtual ~InputHandler() = default;
    // true consumes the record: the chain stops.
    virtual bool handleInput(const TouchScreenInput& input) { return false; }
    virtual bool handleInput(const KeyboardInput& input) { return false; }
    virtual bool handleInput(const MouseInput& input) { return false; }
};

class InputSystem : public ZELK::Singleton<InputSystem>
{
public:
    using Offer = std::function<bool(InputHandler&)>;

    InputSystem() = default;

    // Installed before the first handler of strictly greater priority. Refused during a dispatch.
    void addHandler(std::shared_ptr<InputHandler> handler, float priority);

    bool handleInput(Offer offer);
    bool handleInput(const TouchScreenInput& input);
    bool handleInput(const KeyboardInput& input);
    bool handleInput(const MouseInput& input);

    // During a dispatch, the handlers behind the current one receive a copy of this record.
    void changeInput(const TouchScreenInput& input);
    void changeInput(const KeyboardInput& input);
    void changeInput(const MouseInput& input);

    // The Lua handler of the table at the index (its "handleInput" called as a method); removed
    // again when the table's Lua engine closes.
    void luaAddHandler(lua_State* L, int tableIndex, float priority);
    // Removes every Lua handler of the table at the index.
    void luaRemoveHandler(lua_State* L, int tableIndex);

    bool isHandlingInput() const { return static_cast<bool>(currentInput_); }

    struct HandlerEntry
    {
        float priority;
        std::shared_ptr<InputHandler> handler;
    };
    // In dispatch order.
    const std::vector<HandlerEntry>& handlers() const { return handlers_; }

private:
    template <class Record> void replaceInput(const Record& input);

    Offer currentInput_;
    std::vector<HandlerEntry> handlers_;
};

} // namespace QUARRIN
