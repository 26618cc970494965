#pragma once

// An input handler written in Lua: a table whose "handleInput" method receives each record (as a
// table with the record's fields) and consumes it by answering true or a non-zero number.

#include <memory>

#include "Input/InputSystem.h"
#include "LuaRegister/Template/TableVisitor.h"

namespace QUARRIN {

class LuaInputHandler : public InputHandler
{
public:
    explicit LuaInputHandler(LUA_REGISTER::TableVisitor table) : table(std::move(table)) {}

    bool handleInput(const TouchScreenInput& input) override;
    bool handleInput(const KeyboardInput& input) override;
    bool handleInput(const MouseInput& input) override;

    const LUA_REGISTER::TableVisitor table;

private:
    template <class Record> bool call(const Record& input);
};

} // namespace QUARRIN
