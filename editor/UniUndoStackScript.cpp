// The script table "UniUndoStack": the game-side editor kernel reaches the editor's undo stack and
// undoes or redoes a command by its id.

#include "uni_undo_stack.h"

#include "LuaRegister/Template/ClassTable.h"
#include "LuaRegister/Template/Util/AutoRunner.h"
#include "LuaRegister/Template/Util/LinkAnchor.h"

#include <typeinfo>

MW_SCRIPT_API_ANCHOR(UniUndoStackScript);

namespace LUA_REGISTER {

namespace {

AutoRunner g_uniUndoStackName([](lua_State*) { setClassName(typeid(UniUndoStack).name(), "UniUndoStack"); });

AutoRunner g_uniUndoStack([](lua_State* L) {
    createClassTable<UniUndoStack>("UniUndoStack", L)
        .addFunction("Instance", &UniUndoStack::Instance)
        .addMethod("undo", &UniUndoStack::undo)
        .addMethod("redo", &UniUndoStack::redo);
});

} // namespace

} // namespace LUA_REGISTER
