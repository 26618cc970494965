#include "UI/GUIWidgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GUITestFixture.h"
#include "UI/GUIEditBox.h"
#include "UI/InputBoxEx.h"
#include "UI/UIEventNames.h"

namespace ZELK {
namespace {

using testing::GUITest;

class WidgetTest : public GUITest
{
};

TEST_F(WidgetTest, RadioButtonsFromALayoutKeepTheirGroupsAndSelectWithinThem)
{
    GUIWindow* panel = GUIWindowManager::Instance()->LoadWindowFromText(
        R"({"Dialog": {"Window": {"Type": "DefaultWindow", "Name": "p", "Window": [
            {"Type": "RadioButton", "Name": "a", "Property": [{"Name": "RadioGroup", "Value": "1"}]},
            {"Type": "RadioButton", "Name": "b", "Property": [{"Name": "RadioGroup", "Value": "1"}]},
            {"Type": "RadioButton", "Name": "c", "Property": [{"Name": "RadioGroup", "Value": "2"}]}]}}})",
        "radios", nullptr);
    ASSERT_NE(panel, nullptr);
    auto* a = static_cast<GUIRadioButton*>(panel->child("a"));
    auto* b = static_cast<GUIRadioButton*>(panel->child("b"));
    auto* c = static_cast<GUIRadioButton*>(panel->child("c"));
    EXPECT_EQ(a->GetGroupID(), 1);
    EXPECT_EQ(c->GetGroupID(), 2);
    EXPECT_STREQ(c->GetPropertyString("RadioGroup").c_str(), "2");
    std::string order;
    for (GUIRadioButton* r : {a, b, c})
        r->subscribeEvent(EVENT_RADIO_STATE_CHANGED, [&order, r](const EventArgs&) {
            order += std::string(r->GetName().c_str()) + (r->IsSelected() ? "+ " : "- ");
            return true;
        });
    a->TouchUp(Vector2(0, 0), 1);
    c->TouchUp(Vector2(0, 0), 1);
    b->TouchUp(Vector2(0, 0), 1);
    b->TouchUp(Vector2(0, 0), 1); // already selected: nothing
    EXPECT_EQ(order, "a+ c+ a- b+ ");
    EXPECT_TRUE(c->IsSelected());
    order.clear();
    c->SetGroupID(1); // moving a selected button into a group unselects its selected member
    EXPECT_EQ(order, "b- ");
}

TEST_F(WidgetTest, CheckBoxesToggleOnEveryTouchUp)
{
    auto* box = static_cast<GUICheckBox*>(make("CheckBox", "c"));
    int changes = 0;
    box->subscribeEvent(EVENT_CHECK_STATE_CHANGED, [&](const EventArgs&) { return ++changes, true; });
    box->TouchUp(Vector2(0, 0), 1);
    EXPECT_TRUE(box->GetChecked());
    box->TouchUp(Vector2(0, 0), 1);
    EXPECT_FALSE(box->GetChecked());
    box->SetCheckedNoEvent(true);
    EXPECT_EQ(changes, 2);
}

struct ScriptedPrompt : InputBoxEx
{
    Answer answer = OK;
    std::string typed;
    std::string seen;
    Answer ask(Request& r) override
    {
        seen = r.text;
        r.text = typed;
        return answer;
    }
};

TEST_F(WidgetTest, EditBoxesTakeTypedTextThroughThePromptCutToTheirLimits)
{
    auto* edit = static_cast<GUIEditBox*>(make("Edit", "e"));
    ScriptedPrompt prompt;
    InputBoxEx::install(&prompt);
    std::vector<int32_t> reasons;
    edit->subscribeEvent(EVENT_EDIT_TEXT_INPUT, [&](const EventArgs& a) {
        reasons.push_back(static_cast<const EditInputArgs&>(a).reason);
        return true;
    });
    edit->SetProperty("MaxTextLength", "5");
    prompt.typed = "abcde\xE4\xB8\xAD"; // five letters and an ideograph
    edit->TouchDown(Vector2(0, 0), 1);
    EXPECT_STREQ(edit->GetText().c_str(), "abcde");
    EXPECT_EQ(reasons, (std::vector<int32_t>{1, 0}));
    prompt.typed = "\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD"; // three ideographs count 6
    edit->TouchDown(Vector2(0, 0), 1);
    EXPECT_STREQ(edit->GetText().c_str(), "\xE4\xB8\xAD\xE4\xB8\xAD");
    EXPECT_EQ(prompt.seen, "abcde");
    prompt.answer = InputBoxEx::Cancel;
    prompt.typed = "zz";
    edit->TouchDown(Vector2(0, 0), 1);
    EXPECT_STREQ(edit->GetText().c_str(), "\xE4\xB8\xAD\xE4\xB8\xAD");
    InputBoxEx::install(nullptr);
    edit->TouchDown(Vector2(0, 0), 1); // refused without a provider: nothing blocks
    EXPECT_STREQ(edit->GetText().c_str(), "\xE4\xB8\xAD\xE4\xB8\xAD");
}

TEST(InputBoxEx, AnswersAreCutOnACharacterBoundaryToFitTheirRoom)
{
    EXPECT_EQ(cutUtf8("abc", 5), "abc");
    EXPECT_EQ(cutUtf8("ab\xE4\xB8\xAD", 4), "ab"); // never half an ideograph
    EXPECT_EQ(cutUtf8("ab\xE4\xB8\xAD", 5), "ab\xE4\xB8\xAD");
    EXPECT_EQ(cutUtf8("\xC3\xA9\xC3\xA9", 3), "\xC3\xA9");
    ScriptedPrompt prompt;
    prompt.typed = std::string(148, 'x') + "\xC3\xA9"; // 150 bytes for a 150-byte buffer
    InputBoxEx::install(&prompt);
    InputBoxEx::Request r;
    r.resultSize = 150;
    EXPECT_EQ(InputBoxEx::run(r), InputBoxEx::OK);
    EXPECT_EQ(r.text, std::string(148, 'x'));
    r.resultSize = 0;
    EXPECT_EQ(InputBoxEx::run(r), InputBoxEx::Refused);
    InputBoxEx::install(nullptr);
}

// Records the order of its own drawing.
struct Recorder : GUIWindow
{
    Recorder(const char* name, std::string& log) : GUIWindow("DefaultWindow", name), log(log) {}
    void DrawSelf() override { log += std::string(GetName().c_str()) + " "; }
    std::string& log;
};

TEST_F(WidgetTest, AGroupDrawsItsSubtreesLevelByLevel)
{
    GUIWindow* group = make("MutualNonoverlappingGroup", "g");
    std::string log;
    std::vector<std::unique_ptr<Recorder>> windows;
    auto add = [&](const char* name, GUIWindow* parent) {
        windows.push_back(std::make_unique<Recorder>(name, log));
        parent->AddChild(windows.back().get(), -1);
        return windows.back().get();
    };
    GUIWindow* a = add("A", group);
    GUIWindow* b = add("B", group);
    add("a1", a);
    add("a2", a);
    add("b1", b);
    add("b2", b);
    GUIWindow* hidden = add("H", group);
    add("h1", hidden);
    hidden->SetVisible(false);
    group->SetVisible(false); // the group itself does not stop its children
    group->Render();
    EXPECT_EQ(log, "A B a1 b1 a2 b2 ");
    for (auto& w : windows)
        if (w->GetParent())
            w->GetParent()->RemoveChild(w.get());
}

TEST_F(WidgetTest, ProgressBarsClampTheirProgress)
{
    GUIWindow* bar = make("ProgressBar", "p");
    bar->SetProperty("Progress", "1.5");
    EXPECT_STREQ(bar->GetPropertyString("Progress").c_str(), "1");
    bar->SetProperty("Progress", "-2");
    EXPECT_STREQ(bar->GetPropertyString("Progress").c_str(), "0");
}

} // namespace
} // namespace ZELK
