#pragma once

// A native handle on a Lua value (usually a table), pinned in the registry of the engine's main
// state. Copies share the pin; the last copy releases it. Handles must be dropped before the state
// is closed.

#include <memory>

struct lua_State;

namespace LUA_REGISTER {

class TableVisitor
{
public:
    // Pins the value at idx; with remove, the value is then taken off the stack.
    TableVisitor(lua_State* L, int idx, bool remove = false);
    // With create, pins a new table (with "__name" = name when name is not null); otherwise pins
    // the global called name, whatever it holds.
    TableVisitor(lua_State* L, const char* name, bool create);
    TableVisitor(const TableVisitor& other) = default;
    TableVisitor& operator=(const TableVisitor& other);
    ~TableVisitor() { release(); }

    static std::shared_ptr<TableVisitor> makeShared(const TableVisitor& visitor);

    // Same state, and the same pin or raw-equal values.
    bool operator==(const TableVisitor& other) const;

    // The element or field when it is a table, else empty. Metamethods of the table apply.
    std::shared_ptr<TableVisitor> getTable(int index) const;
    std::shared_ptr<TableVisitor> getTable(const char* name) const;

    void push(lua_State* L) const;
    lua_State* state() const { return L_; }
    int reference() const { return ref_; }

private:
    void pin(lua_State* L);
    void release();
    std::shared_ptr<TableVisitor> wrapTop() const;

    std::shared_ptr<int> token_;
    lua_State* L_ = nullptr;
    int ref_;
};

} // namespace LUA_REGISTER
