// The input chain: the start-up handlers in dispatch order, Lua handlers beside native ones, the
// refusals during a dispatch and replaced records.

#include "Input/InputHandlers.h"
#include "Input/InputSystem.h"
#include "LuaRegister/Template/LuaEngine.h"
#include "UI/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace QUARRIN {
namespace {

// Records the name it was given on every record and consumes when asked to.
class Probe : public InputHandler
{
public:
    Probe(std::vector<std::string>& log, std::string name, bool consume = false)
        : log_(log), name_(std::move(name)), consume_(consume)
    {
    }
    bool handleInput(const TouchScreenInput& input) override { return seen(); }
    bool handleInput(const KeyboardInput& input) override { return seen(); }
    bool handleInput(const MouseInput& input) override { return seen(); }
    std::function<void()> during;

private:
    bool seen()
    {
        log_.push_back(name_);
        if (during)
            during();
        return consume_;
    }
    std::vector<std::string>& log_;
    std::string name_;
    bool consume_;
};

class InputChain : public ::testing::Test
{
protected:
    void SetUp() override { system_ = InputSystem::create(); }
    void TearDown() override { InputSystem::destroy(); }

    // Runs a chunk that leaves a handler table in the global "handler".
    void lua(const char* chunk)
    {
        lua_State* L = engine_->getLuaState();
        ASSERT_EQ(luaL_dostring(L, chunk), LUA_OK) << lua_tostring(L, -1);
    }
    void addLuaHandler(float priority)
    {
        lua_State* L = engine_->getLuaState();
        lua_getglobal(L, "handler");
        system_->luaAddHandler(L, -1, priority);
        lua_pop(L, 1);
    }
    std::string luaLog()
    {
        lua_State* L = engine_->getLuaState();
        lua_getglobal(L, "seen");
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return text;
    }

    InputSystem* system_ = nullptr;
    std::unique_ptr<LUA_REGISTER::LuaEngine> engine_ = std::make_unique<LUA_REGISTER::LuaEngine>();
    std::vector<std::string> log_;
};

TEST_F(InputChain, TheStartUpHandlersRunByPriority)
{
    const auto recorder = installDefaultHandlers(*system_);
    std::vector<std::string> order;
    for (const auto& entry : system_->handlers())
        order.push_back(std::to_string(static_cast<int>(entry.priority)) + " " +
                        typeid(*entry.handler).name());
    const std::vector<std::string> expected = {
        std::string("200 ") + typeid(InputStateRecorder).name(),
        std::string("250 ") + typeid(ClientEventSender).name(),
        std::string("250 ") + typeid(CaIndicatorInputHandler).name(),
        std::string("300 ") + typeid(EditorInputHandler).name(),
        std::string("500 ") + typeid(CEGUIInputHandler).name(),
        std::string("550 ") + typeid(GizmoInputHandler).name(),
        std::string("600 ") + typeid(LegacyUIInputHandler).name(),
        std::string("700 ") + typeid(SceneInputHandler).name(),
        std::string("800 ") + typeid(DefaultInputHandler).name(),
    };
    EXPECT_EQ(order, expected);
    EXPECT_EQ(system_->handlers().front().handler, recorder);

    // A press passes the whole chain, recorded by the first handler and taken by the last.
    MouseInput press;
    press.subtype = MouseInput::LEFT_DOWN;
    press.position = {12.0f, 34.0f};
    EXPECT_TRUE(system_->handleInput(press));
    EXPECT_EQ(recorder->lastPosition, ZELK::Vector2(12.0f, 34.0f));
    press.subtype = 5;
    EXPECT_FALSE(system_->handleInput(press)) << "a sub-type without a touch form passes every handler";
}

TEST_F(InputChain, ALuaHandlerTakesItsPlaceAndConsumesByItsAnswer)
{
    installDefaultHandlers(*system_);
    system_->addHandler(std::make_shared<Probe>(log_, "last"), 900.0f); // keys pass the default handler
    lua(R"(seen = ""
           answer = 0
           handler = { handleInput = function(self, r)
               seen = seen .. r.type .. ":" .. r.subtype .. ":" .. r.code .. ";"
               return answer
           end })");
    addLuaHandler(400.0f);
    KeyboardInput key;
    key.subtype = KeyboardInput::KEY_DOWN;
    key.code = 65;
    EXPECT_FALSE(system_->handleInput(key));
    EXPECT_EQ(luaLog(), "2:1:65;");
    EXPECT_EQ(log_, std::vector<std::string>{"last"});

    for (const char* answer : {"answer = true", "answer = 1"}) {
        lua(answer);
        log_.clear();
        EXPECT_TRUE(system_->handleInput(key)) << answer;
        EXPECT_TRUE(log_.empty()) << "the native handler behind it sees nothing";
    }
    for (const char* answer : {"answer = nil", "answer = false", "answer = 'x'"}) {
        lua(answer);
        EXPECT_FALSE(system_->handleInput(key)) << answer;
    }
}

TEST_F(InputChain, AFailingLuaHandlerDoesNotConsume)
{
    system_->addHandler(std::make_shared<Probe>(log_, "next"), 10.0f);
    lua("handler = { handleInput = function() error('handler fault') end }");
    addLuaHandler(0.0f);
    EXPECT_FALSE(system_->handleInput(MouseInput{}));
    EXPECT_EQ(log_, std::vector<std::string>{"next"});
}

TEST_F(InputChain, EqualPrioritiesKeepTheirOrderOfInstallation)
{
    system_->addHandler(std::make_shared<Probe>(log_, "300"), 300.0f);
    system_->addHandler(std::make_shared<Probe>(log_, "250a"), 250.0f);
    system_->addHandler(std::make_shared<Probe>(log_, "250b"), 250.0f);
    system_->addHandler(std::make_shared<Probe>(log_, "250c"), 250.0f);
    system_->handleInput(TouchScreenInput{});
    EXPECT_EQ(log_, (std::vector<std::string>{"250a", "250b", "250c", "300"}));
}

TEST_F(InputChain, HandlersCannotBeAddedOrRemovedDuringADispatch)
{
    auto probe = std::make_shared<Probe>(log_, "p");
    lua("handler = { handleInput = function() return false end }");
    probe->during = [&] {
        system_->addHandler(std::make_shared<Probe>(log_, "late"), 1.0f);
        lua_State* L = engine_->getLuaState();
        lua_getglobal(L, "handler");
        system_->luaAddHandler(L, -1, 1.0f);
        system_->luaRemoveHandler(L, -1);
        lua_pop(L, 1);
    };
    system_->addHandler(probe, 5.0f);
    system_->handleInput(KeyboardInput{});
    EXPECT_EQ(system_->handlers().size(), 1u);
    EXPECT_FALSE(system_->isHandlingInput());
}

TEST_F(InputChain, AChangedRecordReachesTheHandlersBehind)
{
    struct Changer : InputHandler
    {
        bool handleInput(const TouchScreenInput& input) override
        {
            TouchScreenInput end = input;
            end.subtype = TouchScreenInput::END;
            InputSystem::Instance()->changeInput(end);
            return false;
        }
    };
    struct Reader : InputHandler
    {
        std::vector<int32_t> subtypes;
        bool handleInput(const TouchScreenInput& input) override
        {
            subtypes.push_back(input.subtype);
            return false;
        }
    };
    auto reader = std::make_shared<Reader>();
    system_->addHandler(std::make_shared<Changer>(), 1.0f);
    system_->addHandler(reader, 2.0f);
    system_->addHandler(reader, 3.0f);
    TouchScreenInput begin;
    begin.subtype = TouchScreenInput::BEGIN;
    system_->handleInput(begin);
    EXPECT_EQ(reader->subtypes, (std::vector<int32_t>{TouchScreenInput::END, TouchScreenInput::END}));
    EXPECT_EQ(begin.subtype, TouchScreenInput::BEGIN);

    system_->changeInput(begin); // outside a dispatch: refused
    EXPECT_FALSE(system_->isHandlingInput());
}

TEST_F(InputChain, LuaHandlersLeaveWithTheirLuaStateAndByTable)
{
    lua("handler = { handleInput = function() return false end }");
    addLuaHandler(1.0f);
    addLuaHandler(7.0f);
    system_->addHandler(std::make_shared<Probe>(log_, "native"), 2.0f);
    lua_State* L = engine_->getLuaState();
    lua_getglobal(L, "handler");
    system_->luaRemoveHandler(L, -1);
    lua_pop(L, 1);
    EXPECT_EQ(system_->handlers().size(), 1u) << "both entries of the table are gone";

    addLuaHandler(3.0f);
    EXPECT_EQ(system_->handlers().size(), 2u);
    engine_.reset();
    EXPECT_EQ(system_->handlers().size(), 1u);
}

TEST(TouchRecord, ConsumedTouchesLeaveTheRecord)
{
    TouchScreenInput r;
    r.touches = {{1, {}}, {2, {}}, {3, {}}};
    r.consumedTouchIds = {2};
    EXPECT_FALSE(r.removeConsumedTouches());
    ASSERT_EQ(r.touches.size(), 2u);
    EXPECT_EQ(r.touches[0].id, 1);
    EXPECT_EQ(r.touches[1].id, 3);
    EXPECT_TRUE(r.consumedTouchIds.empty());
    r.consumedTouchIds = {1, 3};
    EXPECT_TRUE(r.removeConsumedTouches());
    EXPECT_EQ(r.touches.size(), 2u) << "every touch taken: the record is left as it is";
    EXPECT_TRUE(TouchScreenInput().removeConsumedTouches());
}

TEST(DefaultHandler, TakesWhatIsLeftAndEndsOnlyOtherConsumersTouches)
{
    ZELK::TouchManager* touches = ZELK::TouchManager::create();
    DefaultInputHandler handler;
    TouchScreenInput begin;
    begin.subtype = TouchScreenInput::BEGIN;
    begin.touches = {{3, {}}, {4, {}}};
    EXPECT_TRUE(handler.handleInput(begin));
    EXPECT_EQ(touches->getTouch(3), nullptr) << "the default handler tracks nothing";

    touches->createTouch(7, 3, 0);
    touches->createTouch(8, 2, 0);
    TouchScreenInput end;
    end.subtype = TouchScreenInput::END;
    end.touches = {{7, {}}, {8, {}}};
    EXPECT_TRUE(handler.handleInput(end));
    EXPECT_EQ(touches->getTouch(7), nullptr);
    EXPECT_NE(touches->getTouch(8), nullptr) << "a scene touch stays with its owner";

    TouchScreenInput other;
    other.subtype = 6;
    other.touches = {{1, {}}};
    EXPECT_FALSE(handler.handleInput(other));
    ZELK::TouchManager::destroy();
}

TEST(TouchManager, HoldsFiveTouches)
{
    ZELK::TouchManager* touches = ZELK::TouchManager::create();
    for (int id = 0; id < 5; ++id)
        EXPECT_NE(touches->createTouch(id, 2, 0), nullptr);
    EXPECT_EQ(touches->createTouch(5, 2, 0), nullptr);
    EXPECT_EQ(touches->getSceneTouchCount(), 5);
    touches->destroyTouch(2);
    ZELK::Touch* again = touches->createTouch(9, 0, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->index, 2);
    EXPECT_EQ(touches->getSceneTouch1()->id, 0);
    ZELK::TouchManager::destroy();
}

} // namespace
} // namespace QUARRIN
