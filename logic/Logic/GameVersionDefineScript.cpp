// The script table "EngineVersionSetting": the version setting's two static reads.

#include "Logic/GameVersionDefine.h"
#include "LuaRegister/Template/ClassTable.h"
#include "LuaRegister/Template/Util/AutoRunner.h"
#include "LuaRegister/Template/Util/LinkAnchor.h"

MW_SCRIPT_API_ANCHOR(GameVersionDefineScript);

namespace LUA_REGISTER {

namespace {

AutoRunner g_engineVersionSetting([](lua_State* L) {
    using QUARRIN::EngineVersionSetting;
    createClassTable<EngineVersionSetting>("EngineVersionSetting", L)
        .addFunction("getEngineVersion", &EngineVersionSetting::getEngineVersion)
        .addFunction("canUseCmd", &EngineVersionSetting::canUseCmd);
});

} // namespace

} // namespace LUA_REGISTER
