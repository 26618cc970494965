#include "Logic/GameVersionDefine.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include "LuaRegister/Template/Util/AutoRunner.h"
#include "Object/Root.h"
#include "Resource/ArchiveManager.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ZipResourceManager.h"
#include "engine/testing/LogCaptureSink.h"
#include "engine/testing/ResourceFixtures.h"

namespace {

using namespace ZELK;

// One sequence: the values live for the whole process, and each load builds on the last.
TEST(EngineVersionSetting, LoadsReplaceOnlyWhatTheFileHolds)
{
    ZELK::testing::TempDir dir;
    Root root;
    root.setRootPath((dir / "root").c_str());
    root.setGamePath((dir / "game/").c_str());
    ArchiveManager::create();
    ResourceGroupManager::create(String((dir / "root").c_str()));
    ZipResourceManager::create();
    FileResourceManager::create("g1");
    auto load = [&](const char* content) {
        if (content)
            dir.write("root/Media/engineVersion.json", content);
        return QUARRIN::EngineVersionSetting::loadSetting();
    };

    {
        ZELK::testing::ScopedLogRecorder recorder;
        EXPECT_FALSE(load(nullptr));
        EXPECT_TRUE(
            recorder.contains("EngineVersionSetting::loadSetting:Media/engineVersion.json not exist!"));
    }
    EXPECT_EQ(QUARRIN::EngineVersionSetting::getEngineVersion(), 10000);
    EXPECT_TRUE(QUARRIN::EngineVersionSetting::canUseCmd());

    EXPECT_TRUE(load("\xEF\xBB\xBF{\"engineVersion\": 30000}"));
    EXPECT_EQ(QUARRIN::EngineVersionSetting::getEngineVersion(), 30000);
    EXPECT_TRUE(QUARRIN::EngineVersionSetting::canUseCmd());

    EXPECT_TRUE(load("{\"useCmd\": \"True\"}"));
    EXPECT_FALSE(QUARRIN::EngineVersionSetting::canUseCmd());
    EXPECT_EQ(QUARRIN::EngineVersionSetting::getEngineVersion(), 30000);

    for (const char* broken : {"{", ""}) {
        ZELK::testing::ScopedLogRecorder recorder;
        EXPECT_FALSE(load(broken));
        EXPECT_TRUE(recorder.contains("Media/engineVersion.json parse error!"));
    }
    EXPECT_EQ(QUARRIN::EngineVersionSetting::getEngineVersion(), 30000);

    EXPECT_TRUE(load("{\"useCmd\": \"true\", \"engineVersion\": \"40000\"}")); // a text version is ignored
    EXPECT_TRUE(QUARRIN::EngineVersionSetting::canUseCmd());
    EXPECT_EQ(QUARRIN::EngineVersionSetting::getEngineVersion(), 30000);

    // Scripts read both through the "EngineVersionSetting" table.
    lua_State* L = luaL_newstate();
    LUA_REGISTER::AutoRunner::doRegister(L);
    ASSERT_EQ(
        luaL_dostring(L, "return EngineVersionSetting.getEngineVersion(), EngineVersionSetting.canUseCmd()"),
        LUA_OK)
        << lua_tostring(L, -1);
    EXPECT_EQ(lua_tointeger(L, -2), 30000);
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_close(L);

    FileResourceManager::destroy();
    ZipResourceManager::destroy();
    ResourceGroupManager::destroy();
    ArchiveManager::destroy();
}

} // namespace
