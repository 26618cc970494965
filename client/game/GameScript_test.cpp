// The script class "CGame" as the game's scripts call it.

#include "game/game.h"

#include "Input/InputSystem.h"
#include "LuaRegister/Template/LuaEngine.h"
#include "ShellInterface.h"

#include <gtest/gtest.h>

#include <string>

namespace GameClient {
namespace {

class EditorReportShell : public ShellInterface
{
public:
    void onEditorDataReport(const std::string& a, const std::string& b, int32_t count) override
    {
        reports += a + b + std::to_string(count) + ";";
    }
    std::string reports;
};

TEST(GameScript, ScriptsReadAndChangeTheClientThroughItsClass)
{
    CGame* game = CGame::install(new CGame());
    EditorReportShell shell;
    game->m_shell = &shell;
    game->m_wndWidth = 640;
    game->m_wndHeight = 360;
    LUA_REGISTER::LuaEngine lua;
    lua_State* L = lua.getLuaState();
    const char* script = R"(
        local g = CGame.Instance()
        local w, h = g:getWndSize()
        g:SetMaxFps(0)
        g:setUserInfo("tok", "http://base/", 42)
        g:toggleFPSShown(true)
        g:onEditorDataReport("a", "b", 0)
        local before = g:getIsMobileEditor()
        return table.concat({
            g:getFps(), g:getCurFps(), g:getPing(), tostring(g:getMapPath() == g:getGameRootDir()),
            g:getServerAddr(), w, h, g:getPlatformUserId(), tostring(g:isShowPlayerControlUi()),
            g:getLogicPing(), g:getNetworkState(), tostring(before)}, " ")
    )";
    ASSERT_EQ(luaL_dostring(L, script), LUA_OK) << lua_tostring(L, -1);
    EXPECT_STREQ(lua_tostring(L, -1), "-1 -1 -1 true 127.0.0.1:19130 640.0 360.0 18576 true -1 1 false");
    EXPECT_EQ(game->m_frameInterval, std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(game->m_startParam.userToken, "tok");
    EXPECT_EQ(game->m_startParam.inviter, 42u);
    EXPECT_TRUE(game->m_bShowFps);
    EXPECT_EQ(shell.reports, ""); // only the mobile editor reports editor data
    game->m_startParam.isMobileEditor = true;
    ASSERT_EQ(luaL_dostring(L, "CGame.Instance():onEditorDataReport('a', 'b', 0)"), LUA_OK);
    EXPECT_EQ(shell.reports, "ab1;");

    // A scripted tap reaches the input chain as one begin and one end of touch 19940703.
    struct Taps : QUARRIN::InputHandler
    {
        bool handleInput(const QUARRIN::TouchScreenInput& input) override
        {
            seen += std::to_string(input.subtype) + ":" + std::to_string(input.touches.at(0).id) + ";";
            return true;
        }
        std::string seen;
    };
    auto taps = std::make_shared<Taps>();
    QUARRIN::InputSystem::create()->addHandler(taps, 100.0f);
    ASSERT_EQ(luaL_dostring(L, "CGame.Instance():handleTouchClick(3, 4)"), LUA_OK);
    EXPECT_EQ(taps->seen, "1:19940703;2:19940703;");
    QUARRIN::InputSystem::destroy();

    // A dot instead of a colon has no object to work on.
    EXPECT_NE(luaL_dostring(L, "CGame.Instance().getFps()"), LUA_OK);
    CGame::destroy();
}

} // namespace
} // namespace GameClient
