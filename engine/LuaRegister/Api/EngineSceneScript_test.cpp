#include <gtest/gtest.h>

#include <lua.hpp>

#include "Debug/PerformanceStatistics.h"
#include "LuaRegister/Template/Util/AutoRunner.h"
#include "Scene/CameraManager.h"

namespace {

// A Lua state with every registration block of the engine run on it.
class EngineSceneScript : public ::testing::Test
{
protected:
    EngineSceneScript()
    {
        luaL_openlibs(L);
        LUA_REGISTER::AutoRunner::doRegister(L);
    }
    ~EngineSceneScript() override { lua_close(L); }

    std::string eval(const std::string& code)
    {
        if (luaL_dostring(L, ("return tostring(" + code + ")").c_str()) != LUA_OK)
            return std::string("error: ") + lua_tostring(L, -1);
        std::string out = lua_tostring(L, -1);
        lua_settop(L, 0);
        return out;
    }
    void run(const char* code)
    {
        ASSERT_EQ(luaL_dostring(L, code), LUA_OK) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }

    lua_State* L = luaL_newstate();
};

TEST_F(EngineSceneScript, PlanesKeepWhatScriptsSet)
{
    run("p = PlaneObject.Create(); q = PlaneObject.Create()"
        "p:setPosition({x = 1, y = 2, z = 3}); p:setScale(4, 5); p:setColor({0.5, 0.25, 1})");
    EXPECT_EQ(eval("p:getId() ~= q:getId()"), "true");
    EXPECT_EQ(eval("p:getPosition().y"), "2.0");
    EXPECT_EQ(eval("select(2, p:getScale())"), "5.0");
    EXPECT_EQ(eval("p:getColor()[2]"), "0.25");
    EXPECT_EQ(eval("p:getColor()[4]"), "1.0") << "a missing alpha is 1";
    EXPECT_EQ(eval("p:getMaterial()"), "nil");
}

TEST_F(EngineSceneScript, CamerasAreCreatedAndFoundByName)
{
    ZELK::CameraManager::create();
    run("local m = CameraManager.Instance(); c = m:createCamera('side', 1, false)"
        "c:setPosition({x = 0, y = 5, z = 0}); c:setOrthographicSize(12)");
    EXPECT_EQ(eval("CameraManager.Instance():findCamera('side'):getName()"), "side");
    EXPECT_EQ(eval("c:isOrthographic()"), "true");
    EXPECT_EQ(eval("c:getOrthographicSize()"), "12.0");
    EXPECT_EQ(eval("c:getPosition().y"), "5.0");
    EXPECT_EQ(eval("CameraManager.Instance():findCamera('none')"), "nil");
    ZELK::CameraManager::destroy();
}

TEST_F(EngineSceneScript, PerformanceStatisticsAnswerScripts)
{
    using P = ZELK::PerformanceStatistics;
    P::Reset();
    run("PerformanceStatistics.SetEnableRecordTime(true); "
        "PerformanceStatistics.RecordCurrentTimeLua('load')");
    EXPECT_NE(P::PrintSectionRecordTime().find("load"), std::string::npos);
    EXPECT_EQ(eval("PerformanceStatistics.GetJankCount()"), "0");
    EXPECT_EQ(eval("type(PerformanceStatistics.GetFpsInfo())"), "table");
    P::SetEnableRecordTime(false);
    P::Reset();
}

} // namespace
