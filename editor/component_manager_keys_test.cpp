#include "component_manager_keys.h"

#include <QKeySequence>

#include <gtest/gtest.h>

namespace {

using namespace component_manager_keys;

TEST(ComponentManagerKeys, ToolTipsNameTheirWordAndKeys)
{
    struct Case
    {
        const char* action;
        const char* tip;
    };
    const Case cases[] = {
        {"save", "save(Ctrl+S)"},
        {"Subtract", "reverse(Ctrl+Shift+S)"},
        {"Separate", "split(Ctrl+Shift+U)"},
        {"Ungroup", "unGroup(Ctrl+Shift+G)"},
        {"Run", "Run"},
    };
    for (const Case& c : cases) {
        const Shortcut* shortcut = Find(c.action);
        ASSERT_TRUE(shortcut) << c.action;
        EXPECT_EQ(ToolTip(*shortcut), c.tip);
    }
    EXPECT_EQ(Find("nothing"), nullptr);
}

TEST(ComponentManagerKeys, ToolsSwitchWithPlainDigitsAndEveryKeyParses)
{
    const char* tools[] = {"select", "Translate", "Rotate", "Scale"};
    for (int i = 0; i < 4; ++i) {
        const Shortcut* shortcut = Find(tools[i]);
        EXPECT_TRUE(shortcut->bound);
        EXPECT_EQ(QKeySequence(shortcut->keys), QKeySequence(Qt::Key_1 + i));
    }
    for (const Shortcut& shortcut : kShortcuts)
        EXPECT_FALSE(QKeySequence(shortcut.keys).isEmpty()) << shortcut.keys;
    EXPECT_FALSE(Find("save")->bound);
}

} // namespace
