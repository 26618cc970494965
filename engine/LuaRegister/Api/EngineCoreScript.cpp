// Script tables of the engine's core services: "PlatformUtil", "LogUtil", "SystemInfo",
// "MemoryProfiler", "GlobalProperty" and "Root".

#include "Log/Log.h"
#include "Log/TraceLogToggle.h"
#include "LuaRegister/Template/ClassTable.h"
#include "LuaRegister/Template/Util/AutoRunner.h"
#include "LuaRegister/Template/Util/LinkAnchor.h"
#include "Object/Root.h"
#include "Resource/ObjectStat.h"
#include "Util/GlobalProperty.h"
#include "Util/SystemInfo.h"
#include "Util/WorldConfig.h"
#include "platform/Console.h"

MW_SCRIPT_API_ANCHOR(EngineCoreScript);

namespace LUA_REGISTER {

namespace {

using ZELK::FrameState;
using ZELK::Root;

// Scripts of the platform's games branch on these: they keep the values of the platform's own
// client.
bool isPlatformWindows()
{
    return true;
}

int32_t getZelkPlatform()
{
    return 1;
}

void setConsoleTextColor(int32_t color)
{
    platform::setConsoleTextAttribute(static_cast<uint16_t>(color));
}

void setHighest(const std::string& level)
{
    ZELK::Log::setHighest(ZELK::Log::convertLevel(level));
}

void enableLevel(const std::string& level)
{
    ZELK::Log::enable(ZELK::Log::convertLevel(level));
}

void disableLevel(const std::string& level)
{
    ZELK::Log::disable(ZELK::Log::convertLevel(level));
}

template <void (*Set)(bool), bool On> void setSwitch()
{
    Set(On);
}

void setMaxMessageSize(int32_t size)
{
    platform::setMaxMessageSize(size > 0 ? static_cast<size_t>(size) : 0);
}

// The store keeps 1-byte booleans, 32-bit integers, floats and strings.
template <class T> T getProperty(ZELK::GlobalProperty& store, const std::string& name)
{
    return store.getProperty<T>(name);
}

template <class T> void setProperty(ZELK::GlobalProperty& store, const std::string& name, T value)
{
    store.setProperty<T>(name, std::move(value));
}

AutoRunner g_platform([](lua_State* L) {
    lua_newtable(L);
    lua_setglobal(L, "PlatformUtil");
    struct PlatformUtil
    {
    };
    createClassTable<PlatformUtil>("PlatformUtil", L)
        .addFunction("isPlatformWindows", &isPlatformWindows)
        .addFunction("getZelkPlatform", &getZelkPlatform)
        .addFunction("setConsoleTextColor", &setConsoleTextColor);
});

AutoRunner g_log([](lua_State* L) {
    lua_newtable(L);
    lua_setglobal(L, "LogUtil");
    struct LogUtil
    {
    };
    using ZELK::Log;
    createClassTable<LogUtil>("LogUtil", L)
        .addFunction("setHighest", &setHighest)
        .addFunction("disable", &disableLevel)
        .addFunction("enable", &enableLevel)
        .addFunction("disableAll", &Log::disableAll)
        .addFunction("enableAll", &Log::enableAll)
        .addFunction("disableEngineLog", &setSwitch<&Log::setEngineLinesOff, true>)
        .addFunction("enableEngineLog", &setSwitch<&Log::setEngineLinesOff, false>)
        .addFunction("isDisableEngineLog", &Log::isEngineLinesOff)
        .addFunction("disableLuaLog", &setSwitch<&Log::setLuaLinesOff, true>)
        .addFunction("enableLuaLog", &setSwitch<&Log::setLuaLinesOff, false>)
        .addFunction("isDisableLuaLog", &Log::isLuaLinesOff)
        .addFunction("setMaxMessageSize", &setMaxMessageSize)
        .addFunction("toogleTraceLog", &ZELK::TraceLogToggle::set);
});

AutoRunner g_systemInfo([](lua_State* L) {
    struct SystemInfo
    {
    };
    createClassTable<SystemInfo>("SystemInfo", L).addFunction("memLog", &ZELK::SystemInfo::memLog);
});

AutoRunner g_memoryProfilerName([](lua_State*) {
    setClassName(typeid(ZELK::MemoryProfiler).name(), "MemoryProfiler");
});

AutoRunner g_memoryProfiler([](lua_State* L) {
    using ZELK::MemoryProfiler;
    createClassTable<MemoryProfiler>("MemoryProfiler", L)
        .addFunction("Instance", &MemoryProfiler::Instance)
        .addMethod("getCount", &MemoryProfiler::getCount)
        .addMethod("getMemorySize", &MemoryProfiler::getMemorySize);
});

AutoRunner g_globalProperty([](lua_State* L) {
    using ZELK::GlobalProperty;
    createClassTable<GlobalProperty>("GlobalProperty", L)
        .addFunction("Instance", &GlobalProperty::getSingletonPtr)
        .addMethod("getBoolProperty", &getProperty<bool>)
        .addMethod("getIntProperty", &getProperty<int32_t>)
        .addMethod("getFloatProperty", &getProperty<float>)
        .addMethod("getStringProperty", &getProperty<std::string>)
        .addMethod("setBoolProperty", &setProperty<bool>)
        .addMethod("setIntProperty", &setProperty<int32_t>)
        .addMethod("setFloatProperty", &setProperty<float>)
        .addMethod("setStringProperty", &setProperty<std::string>);
});

FrameState frameState(Root& root)
{
    return root.frameState();
}

AutoRunner g_root([](lua_State* L) {
    createClassTable<Root>("Root", L)
        .addFunction("Instance", &Root::getSingletonPtr)
        .addMethod("getRootPath", &Root::getRootPath)
        .addMethod("getGamePath", &Root::getGamePath)
        .addMethod("setGamePath", &Root::setGamePath)
        .addMethod("getGameMasterPath", &Root::getGameMasterPath)
        .addMethod("getMetaPath", &Root::getMetaPath)
        .addMethod("getRealWidth", &Root::getRealWidth)
        .addMethod("getRealHeight", &Root::getRealHeight)
        .addMethod("getWriteablePath", &Root::getWriteablePath)
        .addMethod("getLogPath", &Root::getLogPath)
        .addMethod("pushScreenShotInfo", &Root::pushScreenShotInfo)
        .addMethod("clearScreenShotInfo", &Root::clearScreenShotInfo)
        .addMethod("getScreenShotInfoSize", &Root::getScreenShotInfoSize)
        .addMethod("getFPS", &Root::getFPS)
        .addMethod("isFixedAspect", &Root::isFixedAspect)
        .addMethod("getRealtimeShadowCullFront", &Root::getRealtimeShadowCullFront)
        .addMethod("setRealtimeShadowCullFront", &Root::setRealtimeShadowCullFront)
        .addMethod("getEnableRealtimeShadowType", &Root::getEnableRealtimeShadowType)
        .addMethod("setEnableRealtimeShadowType", &Root::setEnableRealtimeShadowType)
        .addMethod("getRealtimeShadowOpenMask", &Root::getRealtimeShadowOpenMask)
        .addMethod("setRealtimeShadowOpenMask", &Root::setRealtimeShadowOpenMask)
        .addMethod("getRealtimeShadowTexSizeLevel", &Root::getRealtimeShadowTexSizeLevel)
        .addMethod("setRealtimeShadowTexSizeLevel", &Root::setRealtimeShadowTexSizeLevel)
        .addMethod("getEnableRealtimeShadow", &Root::getEnableRealtimeShadow)
        .addMethod("setEnableRealtimeShadow", &Root::setEnableRealtimeShadow)
        .addMethod("getEnableActorReceiveShadow", &Root::getEnableActorReceiveShadow)
        .addMethod("setEnableActorReceiveShadow", &Root::setEnableActorReceiveShadow)
        .addMethod("getRealtimeShadowIntensityLevel", &Root::getRealtimeShadowIntensityLevel)
        .addMethod("setRealtimeShadowIntensityLevel", &Root::setRealtimeShadowIntensityLevel)
        .addMethod("getRealtimeShadowCamSizeLevel", &Root::getRealtimeShadowCamSizeLevel)
        .addMethod("setRealtimeShadowCamSizeLevel", &Root::setRealtimeShadowCamSizeLevel)
        .addMethod("getRealtimeShadowCamHighestLevel", &Root::getRealtimeShadowCamHighestLevel)
        .addMethod("setRealtimeShadowCamHighestLevel", &Root::setRealtimeShadowCamHighestLevel)
        .addMethod("getRealtimeShadowCamLowestLevel", &Root::getRealtimeShadowCamLowestLevel)
        .addMethod("setRealtimeShadowCamLowestLevel", &Root::setRealtimeShadowCamLowestLevel)
        .addMethod("setEnableScreenSpaceCull", &Root::setEnableScreenSpaceCull)
        .addMethod("getEnableScreenSpaceCull", &Root::getEnableScreenSpaceCull)
        .addMethod("setEnableLazyUpdate", &Root::setEnableLazyUpdate)
        .addMethod("getEnableLazyUpdate", &Root::getEnableLazyUpdate)
        .addMethod("setEnableFrameProfile", &Root::setEnableFrameProfile)
        .addMethod("getEnableFrameProfile", &Root::getEnableFrameProfile)
        .addMethod("getRealFPS", &Root::getRealFPS)
        .addMethod("frameState", &frameState);
});

AutoRunner g_worldConfig([](lua_State* L) {
    lua_newtable(L);
    lua_setglobal(L, "WorldConfig");
    createClassTable<ZELK::WorldConfig>("WorldConfig", L).addFunction("Print", &ZELK::WorldConfig::Print);
});

} // namespace

} // namespace LUA_REGISTER
