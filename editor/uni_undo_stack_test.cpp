#include "uni_undo_stack.h"

#include "kernel/game/proto.h"

#include "LuaRegister/Template/Util/AutoRunner.h"

#include <lua.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Journal
{
    std::vector<std::string> lines;
};

class Recorded : public UniCommand
{
public:
    Recorded(Journal& j, bool& deleted) : j_(j), deleted_(deleted) {}
    ~Recorded() override { deleted_ = true; }
    void undo() override { j_.lines.push_back("undo " + std::to_string(Id())); }
    void redo() override { j_.lines.push_back("redo " + std::to_string(Id())); }

private:
    Journal& j_;
    bool& deleted_;
};

class UniUndoStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetKernelEntry([this](const char* text) {
            journal_.lines.push_back(std::string("kernel ") + text);
            return "{\"ok\":true}";
        });
    }
    void TearDown() override { SetKernelEntry(nullptr); }

    Journal journal_;
};

TEST_F(UniUndoStackTest, KernelDrivesUndoAndRedoById)
{
    UniUndoStack stack;
    EXPECT_EQ(&stack, UniUndoStack::Instance());
    bool d1 = false, d2 = false;
    auto* first = new Recorded(journal_, d1);
    const int id = first->Id();
    {
        UniCommand spent;
        EXPECT_EQ(id + 1, spent.Id());
    } // ids are spent by every command
    stack.Push(first, false);
    EXPECT_EQ(std::vector<std::string>{"kernel {\"params\":[" + std::to_string(id) +
                                       "],\"type\":\"cmd_push_only\"}"},
              journal_.lines);
    journal_.lines.clear();

    stack.redo(id); // not on the redo side
    stack.undo(id);
    stack.undo(id);
    EXPECT_TRUE(stack.CanRedo(id));
    stack.redo(id);
    EXPECT_EQ((std::vector<std::string>{"undo " + std::to_string(id), "redo " + std::to_string(id)}),
              journal_.lines);
    journal_.lines.clear();

    // A push after an undo ends the redo branch: the undone command is deleted.
    stack.undo(id);
    auto* second = new Recorded(journal_, d2);
    stack.Push(second, true);
    EXPECT_TRUE(d1);
    EXPECT_EQ("redo " + std::to_string(second->Id()), journal_.lines.back()); // after the announcement
    EXPECT_EQ(0u, journal_.lines.back().find("redo"));
    EXPECT_EQ(0u, journal_.lines[journal_.lines.size() - 2].find("kernel"));
    stack.redo(id);
    EXPECT_FALSE(stack.CanUndo(id));

    journal_.lines.clear();
    stack.Push(nullptr, true);
    EXPECT_TRUE(journal_.lines.empty());
    delete new UniCommand;
    EXPECT_FALSE(d2);
}

// The kernel's own calls come through the script table "UniUndoStack".
TEST_F(UniUndoStackTest, ScriptsReachTheStackThroughItsTable)
{
    UniUndoStack stack;
    bool deleted = false;
    auto* command = new Recorded(journal_, deleted);
    stack.Push(command, false);
    journal_.lines.clear();

    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    LUA_REGISTER::AutoRunner::doRegister(L);
    const std::string id = std::to_string(command->Id());
    const std::string code =
        "local s = UniUndoStack.Instance(); s:undo(" + id + "); s:redo(" + id + "); s:redo(" + id + ")";
    ASSERT_EQ(LUA_OK, luaL_dostring(L, code.c_str())) << lua_tostring(L, -1);
    // A script cannot end the stack's life: the table hands out a pointer it does not own.
    ASSERT_EQ(LUA_OK, luaL_dostring(L, "UniUndoStack.Instance() collectgarbage()")) << lua_tostring(L, -1);
    lua_close(L);
    EXPECT_EQ((std::vector<std::string>{"undo " + id, "redo " + id}), journal_.lines);
    EXPECT_TRUE(stack.CanUndo(command->Id()));
    EXPECT_FALSE(deleted);
}

} // namespace
