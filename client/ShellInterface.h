#pragma once

// The host callback interface: the only way the game client talks to the program that embeds it.
// The host makes an object of its own subclass and lends it through the start parameters; every
// operation has a default body, so a host overrides only what it serves.

#include <cstdint>
#include <string>

#include "Memory/AllocPolicy.h"

struct lua_State;

namespace GameClient {

class ShellInterface : public ZELK::AllocatedObject<ZELK::CategorisedAllocPolicy>
{
public:
    ShellInterface() = default;
    virtual ~ShellInterface() = default;
    ShellInterface(const ShellInterface&) = delete;
    ShellInterface& operator=(const ShellInterface&) = delete;

    // The game ends; params is the exit's parameter text.
    virtual void onExitGame(std::string params) {}
    virtual void loadMapComplete() {}
    // A data report: an event name and its text (game name, one blank, value).
    virtual void onDataReport(std::string event, std::string text) {}
    virtual void onReportErrorText(std::string text) {}
    // A notification of the game-side editor kernel; answers the host's reply text.
    virtual std::string notifyHost(const char* text) { return std::string(); }
    virtual void onAppActionTrigger(int32_t code, std::string text) {}
    // Adds the host's Lua modules to a new script state.
    virtual void registerLuaModules(lua_State* L) {}
    virtual void onDelayConnect() {}

    // Moves the player to another target, game or game address (the host decides how).
    virtual void resetGame(uint64_t targetId, std::string gameName, std::string extra) {}
    virtual void onResetGameAddr(uint64_t targetId, std::string gameType, std::string mapId,
                                 std::string address, std::string attributes)
    {
    }
    virtual void resetGameByGameId(const std::string& gameName, const uint64_t& gameId) {}
    // The player has entered the game.
    virtual void onGetServerInfo() {}
    virtual void showLoadingTips(const std::string& text, bool flag) {}
    virtual void onEditorDataReport(const std::string& a, const std::string& b, int32_t count) {}
    // The device-information JSON (compact) the login and the error reports carry.
    virtual std::string getClientInfo();
    // The error-report JSON built from the client information; empty when that is not JSON.
    virtual std::string reportError(const std::string& content, const std::string& gameAddress,
                                    const std::string& args);
};

} // namespace GameClient
