#pragma once

// Script class names of native types. A type is identified by the address of its type-name text
// (not its characters); a name given with setClassName wins, otherwise the name is derived from the
// text on first use.

namespace LUA_REGISTER {

// Keeps the first name given for a type.
void setClassName(const char* typeName, const char* scriptName);

// The stored name, or the part of the (demangled) type name after its last ':', stored from then
// on. The text stays valid for the life of the process.
const char* getClassName(const char* typeName);

} // namespace LUA_REGISTER
