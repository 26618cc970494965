#include <gmock/gmock.h>

#include "LogCaptureSink.h"
#include "LuaRegister/Template/Convert.h"
#include "LuaRegister/Template/Int64.h"
#include "LuaRegister/Template/Util/AutoRunner.h"
#include "Object/Root.h"
#include "Resource/ArchiveManager.h"
#include "Resource/FileResourceManager.h"
#include "Resource/FileSystemArchive.h"
#include "Resource/ObjectStat.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ResourceMD5Maker.h"
#include "Resource/ZipResourceManager.h"
#include "ResourceFixtures.h"
#include "Tessolator/SimpleGeometryRenderer.h"
#include "UI/Touch.h"
#include "Util/GlobalProperty.h"

#include <filesystem>
#include <lua.hpp>

namespace {

using namespace ZELK;

// An engine root over a game folder, the resource managers, the global property store and a Lua
// state with every registration block of the engine run on it.
class EngineScriptApi : public ::testing::Test
{
protected:
    EngineScriptApi()
    {
        dir.write("game/a.txt", "hello");
        root.setRootPath((dir / "root").c_str());
        root.setGamePath((dir / "game").c_str());
        ArchiveManager::create()->addArchiveFactory(&folders);
        ResourceGroupManager::create(String((dir / "root").c_str()));
        ZipResourceManager::create();
        FileResourceManager::create("g1");
        MemoryProfiler::create();
        luaL_openlibs(L);
        LUA_REGISTER::registerInt64Metatables(L);
        LUA_REGISTER::AutoRunner::doRegister(L);
    }
    ~EngineScriptApi() override
    {
        lua_close(L);
        MemoryProfiler::destroy();
        FileResourceManager::destroy();
        ZipResourceManager::destroy();
        ResourceGroupManager::destroy();
        ArchiveManager::destroy();
    }

    void run(const char* code)
    {
        ASSERT_EQ(luaL_dostring(L, code), LUA_OK) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }

    ZELK::testing::TempDir dir;
    Root root;
    GlobalProperty properties;
    FileSystemArchiveFactory folders;
    lua_State* L = luaL_newstate();
};

TEST_F(EngineScriptApi, MathHelpers)
{
    run(R"(
        local function near(a, b) return math.abs(a - b) < 1e-4 end
        assert(NQuaternion.Create(1, 0, 0, 0).w == 1)
        assert(NVector4.Create(1, 0, 0, 0).x == 1 and getmetatable(NVector4.Create(1, 0, 0, 0)) == nil)
        assert(NVector2.Create(1, 2).y == 2 and NVector3.Create(1, 2, 3).z == 3)
        local q = NQuaternion.FromEulerAngle(0, 0, 0)
        assert(q.w == 1 and q.x == 0 and q.y == 0 and q.z == 0)
        q = NQuaternion.FromEulerAngle(90, 0, 0)
        assert(near(q.w, 0.7071) and near(q.x, 0.7071), q.w .. " " .. q.x)
        local v = NQuaternion.multiplyVec3(NQuaternion.Create(1, 0, 0, 0), {x = 1, y = 2, z = 3})
        assert(v.x == 1 and v.y == 2 and v.z == 3)
        v = NQuaternion.multiplyVec3(NQuaternion.FromEulerAngle(0, 90, 0), {x = 1, y = 0, z = 0})
        assert(near(v.x, 0) and near(v.y, 0) and near(v.z, -1), v.x .. " " .. v.z)
        q = NQuaternion.FromVec3ToVec3({x = 1, y = 0, z = 0}, {x = 2, y = 0, z = 0})
        assert(q.w == 1 and q.x == 0)
        q = NQuaternion.FromVec3ToVec3({x = 1, y = 0, z = 0}, {x = 0, y = 1, z = 0})
        assert(near(q.w, 0.7071) and near(q.z, 0.7071))
        assert(Matrix4.__name == "Matrix4")
    )");
}

TEST_F(EngineScriptApi, PlatformAndLogSwitches)
{
    run(R"(
        assert(PlatformUtil.isPlatformWindows() == true and PlatformUtil.getZelkPlatform() == 1)
        assert(getmetatable(PlatformUtil) == nil and LogUtil.__index == nil)
        LogUtil.disableLuaLog()
        assert(LogUtil.isDisableLuaLog() == true and LogUtil.isDisableEngineLog() == false)
        LogUtil.enableLuaLog()
        assert(LogUtil.isDisableLuaLog() == false)
    )");
}

TEST_F(EngineScriptApi, GlobalPropertyStore)
{
    ZELK::testing::ScopedLogRecorder recorder;
    run(R"(
        local g = GlobalProperty.Instance()
        g:setStringProperty("name", "text")
        g:setIntProperty("name", 5) -- another type: left alone
        assert(g:getStringProperty("name") == "text")
        g:setIntProperty("count", 1)
        g:setIntProperty("count", 2)
        assert(math.type(g:getIntProperty("count")) == "integer" and g:getIntProperty("count") == 2)
        g:setBoolProperty("on", true)
        g:setFloatProperty("scale", 0.5)
        assert(g:getBoolProperty("on") == true and g:getFloatProperty("scale") == 0.5)
        assert(g:getIntProperty("missing") == 0 and g:getStringProperty("missing") == "")
        local ok, err = pcall(g.getIntProperty, g, "name")
        assert(not ok and err:find("bad_any_cast: failed conversion using any_cast", 1, true), err)
    )");
    EXPECT_TRUE(recorder.contains("get property missing failed!"));
    EXPECT_EQ(properties.getProperty<int32_t>("count"), 2);
}

TEST_F(EngineScriptApi, ResourcesAndRoot)
{
    run(R"(
        local files = FileResourceManager.Instance()
        assert(files:OpenResourceAsStrInGame("a.txt") == "hello")
        assert(files:OpenResourceAsStrInGame("absent.txt") == "")
        files:DumpOpenResourceCount()
        assert(ZipResourceManager.GetGameZipArchiveName() == "GameZipArchive")
        assert(ZipResourceManager.Instance():getArchiveByName("none") == nil)
        assert(Texture.__parent0 == "Resource" and TextureManager.__parent0 == "ResourceManager")
        assert(TextureManager.Instance() == nil)
        local root = Root.Instance()
        assert(root:getGamePath():find("game$"))
        root:setEnableLazyUpdate(true)
        root:setRealtimeShadowCamLowestLevel(2)
        assert(root:getEnableLazyUpdate() == true and root:getRealtimeShadowCamLowestLevel() == 2)
        root:pushScreenShotInfo("shot.png", 1, 2)
        assert(root:getScreenShotInfoSize() == 1)
        assert(type(root:frameState()) == "userdata")
        assert(MemoryProfiler.Instance():getCount(4) == 0)
        assert(getmetatable(MemoryProfiler.Instance()) == MemoryProfiler)
        local ok, err = pcall(files.OpenResourceAsStrInGame, nil, "a.txt")
        assert(not ok and err:find("no class at first argument", 1, true))
    )");
}

TEST_F(EngineScriptApi, FillColorTexturesAreHeldByScripts)
{
    const std::string path = dir / "grid.bin";
    run(("local path = [[" + path + "]]\n" + R"(
        local t = FillColorTexture.new("script.fill", 4, 2)
        assert(t:getTextureName() == "script.fill")
        assert(t:encode({{{1, 0, 0, 1}, {0, 0, 0, 1}}}, {0, 0, 0, 1}, path))
        FillColorTexture.addDecodeColorInfo("script.fill", {{{0, 1, 0, 1}}})
        assert(FillColorTexture.hasDecodeColorInfo("script.fill"))
        local grid = FillColorTexture.getDecodeColorInfo("script.fill")
        assert(#grid == 1 and grid[1][1][2] == 1)
        FillColorTexture.clearColorInfo("script.fill")
        assert(#FillColorTexture.getDecodeColorInfo("script.fill") == 0)
        t = nil
        collectgarbage()
    )")
            .c_str());
}

TEST_F(EngineScriptApi, ScriptsDrawThroughASimpleGeometryRenderer)
{
    SimpleGeometryRenderer lines("DebugDraw", 0, 0);
    LUA_REGISTER::CppToLua<SimpleGeometryRenderer*>::push(L, &lines);
    lua_setglobal(L, "lines");
    run(R"(
        lines:drawLine({x = 0, y = 0, z = 0}, {x = 1, y = 2, z = 3}, 0xFF0000FF)
        lines:drawAABB({x = 0, y = 0, z = 0}, {x = 1, y = 1, z = 1}, 0x00FF00FF)
        lines:setLineWidth(3)
    )");
    // One line and the twelve edges of the box.
    ASSERT_EQ(lines.getVertices().size(), 26u);
    EXPECT_FLOAT_EQ(lines.getVertices()[1].z, 3.0f);
    EXPECT_FLOAT_EQ(lines.getLineWidth(), 3.0f);
}

TEST_F(EngineScriptApi, ScriptsMakeAndFollowTouches)
{
    Touch held(0, 5);
    LUA_REGISTER::CppToLua<Touch*>::push(L, &held);
    lua_setglobal(L, "held");
    run(R"(
        local t = Touch.new(2.9, 100)
        assert(t:getType() == 2 and t:getTimeStamp() == 100 and t:getIndex() == -1)
        t:setTouchPoint({x = 3, y = 4}, 10)
        local start = t:getStartPoint()
        assert(start.x == 3 and start.y == 4 and t:getPrevPoint().x == 3)
        t:setTouchPoint({x = 3, y = 15}, 10)
        assert(t:isMoved() and not t:isClick())
        t = nil
        collectgarbage()
        held:setLongTouchFlag(true)
        held:setIndex(4)
    )");
    EXPECT_TRUE(held.getLongTouchFlag());
    EXPECT_EQ(held.getIndex(), 4);
}

TEST_F(EngineScriptApi, ScriptsLogTheMemoryUse)
{
    ZELK::testing::ScopedLogRecorder log;
    run(R"(SystemInfo.memLog("restartGame"))");
    EXPECT_TRUE(log.contains("MemLog: restartGame   mem: "));
}

TEST_F(EngineScriptApi, ScriptsPackAGameFolderWithANumberAsTheUploadFlag)
{
    dir.write("games/g/main.lua", "print()");
    lua_pushstring(L, (dir / "games").c_str());
    lua_setglobal(L, "games");
    lua_pushstring(L, (dir / "out").c_str());
    lua_setglobal(L, "out");
    run(R"(assert(ResourceMD5Maker.processGameFolder(games, "g", 1, out, 0) == nil))");
    EXPECT_TRUE(std::filesystem::exists(dir / "out/g.zip"));
    EXPECT_EQ(ResourceMD5Maker::getProgress(), 100.0f);
    ResourceMD5Maker::clearLastZip();
}

} // namespace
