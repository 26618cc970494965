// The script class "Quarrin": the world root as the game's scripts reach it.

#include "LuaRegister/Template/ClassTable.h"
#include "LuaRegister/Template/Util/AutoRunner.h"
#include "LuaRegister/Template/Util/LinkAnchor.h"
#include "Quarrin/cWorld/GameAnalytics.h"
#include "Quarrin/cWorld/Quarrin.h"

MW_SCRIPT_API_ANCHOR(QuarrinScript);

namespace QUARRIN {

namespace {

const LUA_REGISTER::AutoRunner registerQuarrin([](lua_State* L) {
    LUA_REGISTER::createClassTable<Quarrin>("Quarrin", L)
        .addFunction("Instance", &Quarrin::Instance)
        .addMethod(
            "initGameAnalyticsSecretKey", +[](Quarrin*, std::string key) { setGameAnalyticsSecretKey(key); })
        .addMethod(
            "postGameAnalyticsRequest", +[](Quarrin*, int32_t requestId, std::string url, std::string body,
                                            bool gzip, std::string forwardedFor) {
                postGameAnalyticsRequest(requestId, url, body, gzip, forwardedFor);
            });
});

} // namespace

} // namespace QUARRIN
