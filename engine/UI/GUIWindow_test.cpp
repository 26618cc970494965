#include "UI/GUIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUITestFixture.h"
#include "LogCaptureSink.h"
#include "UI/GUIRenderManager.h"
#include "UI/Touch.h"
#include "UI/UIEventNames.h"

namespace ZELK {
namespace {

using testing::GUITest;

class GUIWindowTest : public GUITest
{
};

TEST_F(GUIWindowTest, PixelSizesRoundTheScaleHalfAwayFromZeroAndHonourTheLimits)
{
    GUIWindow* parent = make("DefaultWindow", "p");
    parent->SetArea(area(0, 0, 101, 100));
    GUIWindow* w = make("DefaultWindow", "w", parent);
    struct Case
    {
        UDim width;
        int32_t maxW, minW;
        float expected;
    } cases[] = {
        {UDim(0.5f, 0), 0, 0, 51},   {UDim(0.5f, 3), 0, 0, 54},     {UDim(0, -10), 0, 0, 0},
        {UDim(0, 300), 100, 0, 100}, {UDim(0, 300), 100, 150, 150}, {UDim(-0.5f, 0), 0, -100, -51},
    };
    for (const Case& c : cases) {
        w->SetProperty("MaxWidth", std::to_string(c.maxW).c_str());
        w->SetProperty("MinWidth", std::to_string(c.minW).c_str());
        w->SetSize(UVector2(UDim(0, 0), UDim(0, 0)));
        w->SetSize(UVector2(c.width, UDim(0, 10)));
        EXPECT_EQ(w->GetPixelSize().x, c.expected) << c.width.scale << " " << c.width.offset;
    }
}

TEST_F(GUIWindowTest, AlignmentAndParentOffsetsPlaceTheRectangles)
{
    GUIWindow* parent = make("DefaultWindow", "p");
    parent->SetArea(area(10, 20, 100, 50));
    GUIWindow* w = make("DefaultWindow", "w", parent);
    w->SetArea(area(5, 0, 20, 10));
    w->SetProperty("HorizontalAlignment", "Right");
    w->SetProperty("VerticalAlignment", "Centre");
    EXPECT_EQ(w->GetUnclippedOuterRect(), GUIRect(95, 40, 115, 50));
    parent->SetPosition(UVector2(UDim(0, 0), UDim(0, 0)));
    EXPECT_EQ(w->GetUnclippedOuterRect(), GUIRect(85, 20, 105, 30));
}

TEST_F(GUIWindowTest, SizeChangedFiresOnlyWhenWholePixelsChange)
{
    GUIWindow* w = make("DefaultWindow", "w");
    int fired = 0;
    w->subscribeEvent(EVENT_SIZE_CHANGED, [&](const EventArgs&) { return ++fired, true; });
    w->SetArea(area(0, 0, 10, 10));
    w->SetPosition(UVector2(UDim(0, 4), UDim(0, 4)));
    w->SetSize(UVector2(UDim(0, 10.4f), UDim(0, 10)));
    EXPECT_EQ(fired, 1);
}

TEST_F(GUIWindowTest, TheDrawListSortsByLevelAndAlwaysOnTop)
{
    GUIWindow* p = make("DefaultWindow", "p");
    GUIWindow* a = make("DefaultWindow", "a", p);
    GUIWindow* top = GUIWindowManager::Instance()->CreateGUIWindow("DefaultWindow", "top");
    top->SetAlwaysOnTop(true);
    p->AddChildWindow(top);
    GUIWindow* b = make("DefaultWindow", "b", p);
    GUIWindow* front = GUIWindowManager::Instance()->CreateGUIWindow("DefaultWindow", "front");
    front->SetProperty("Level", "10");
    p->AddChildWindow(front);
    auto names = [&] {
        std::string s;
        for (GUIWindow* w : p->drawList())
            s += std::string(w->GetName().c_str()) + " ";
        return s;
    };
    EXPECT_EQ(names(), "a b top front ");
    a->SetLevel(50); // re-inserted at the end of its band, and of the child list
    EXPECT_EQ(names(), "b a top front ");
    EXPECT_EQ(p->children().back(), a);
    a->MoveBack();
    EXPECT_EQ(names(), "a b top front ");
    a->MoveBack();
    EXPECT_EQ(names(), "a b top front ");
    EXPECT_EQ(p->GetChildByIndex(4), nullptr);
    EXPECT_EQ(p->GetChildByIndex(0), top); // MoveBack moves it in the child list too
}

TEST_F(GUIWindowTest, HitSearchSkipsPierceDisabledAndZeroSizedWindows)
{
    GUIWindow* back = make("DefaultWindow", "back");
    back->SetArea(area(0, 0, 100, 100));
    GUIWindow* glass = make("DefaultWindow", "glass");
    glass->SetArea(area(0, 0, 100, 100));
    glass->SetTouchPierce(true);
    GUIWindow* holder = make("DefaultWindow", "holder");
    holder->SetArea(area(50, 50, 50, 50));
    holder->SetTouchable(false);
    GUIWindow* inner = make("DefaultWindow", "inner", holder);
    inner->SetArea(area(0, 0, 10, 10));
    GUISystem* gui = GUISystem::Instance();
    EXPECT_EQ(gui->GetTargetWindow(Vector2(10, 10)), back);
    EXPECT_EQ(gui->GetTargetWindow(Vector2(55, 55)), inner);
    EXPECT_EQ(gui->GetTargetWindow(Vector2(70, 70)), back);
    back->setPierceArea(GUIRect(0, 0, 20, 20));
    EXPECT_EQ(gui->GetTargetWindow(Vector2(10, 10)), nullptr);
    inner->setEnabled(false);
    EXPECT_EQ(gui->GetTargetWindow(Vector2(55, 55)), back);
    back->SetSize(UVector2(UDim(0, 0), UDim(0, 100)));
    EXPECT_EQ(gui->GetTargetWindow(Vector2(30, 30)), nullptr);
}

TEST_F(GUIWindowTest, PropertiesParseWriteBackAndUnknownNamesAreKept)
{
    GUIWindow* w = make("StaticImage", "w");
    struct Case
    {
        const char* name;
        const char* value;
        const char* readBack;
        bool handled;
    } cases[] = {
        {"DrawColor", "1,0.5 , 0,1", "1 0.5 0 1", true},
        {"BackgroundColor", "1 2 3", "0 0 0 1", true},
        {"Area", "{{0.5,-10},{0,5},{1,-20},{0,40}}", "{{0.5,-10},{0,5},{1,-20},{0,40}}", true},
        {"Visible", "Yes", "true", true},
        {"Visible", "on", "false", true},
        {"Alpha", "1.5", "1", true},
        {"StretchType", "NineGrid", "NineGrid", true},
        {"StretchType", "Bogus", "NineGrid", true},
        {"VerticalAlignment", "Middle", "Top", true},
        {"Material", "Whatever", "", true},
        {"ImageName", " set:ui image:ok", " set:ui image:ok", true},
        {"Height", "12", "12", false},
        {"WindowType", "renamed", "StaticImage", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w->SetProperty(c.name, c.value), c.handled) << c.name;
        EXPECT_STREQ(w->GetPropertyString(c.name).c_str(), c.readBack) << c.name;
    }
    EXPECT_STREQ(w->GetName().c_str(), "renamed");
    EXPECT_STREQ(w->GetPropertyString("Nothing").c_str(), "nil");
    w->SetProperty("Hight", "{0,40}");
    EXPECT_EQ(w->GetPixelSize().y, 40);
    int32_t code = -1;
    EXPECT_TRUE(w->GetPropertyType("Area", code));
    EXPECT_EQ(code, 5);
    EXPECT_FALSE(w->GetPropertyType("Height", code));
    std::vector<GUIString> list;
    w->GetPropertyList(list);
    w->GetPropertyList(list);
    EXPECT_EQ(std::count(list.begin(), list.end(), GUIString("Height")), 1);
    EXPECT_EQ(list.front(), GUIString("WindowType"));
    EXPECT_EQ(list.back(), GUIString("ImageName"));
}

TEST_F(GUIWindowTest, DestroyingAWindowClearsEveryRecordAndItsHandleGoesStaleAfterTheFrame)
{
    GUIWindow* scene = GUIWindowManager::Instance()->CreateGUIWindow("DefaultWindow", "scene");
    GUIWindow* head = GUIWindowManager::Instance()->CreateGUIWindow("DefaultWindow", "head");
    GUIWindow* world = GUIWindowManager::Instance()->CreateGUIWindow("DefaultWindow", "world");
    GUISystem* gui = GUISystem::Instance();
    gui->AddSceneWindow(scene, 128, 64);
    gui->AddHeadWindow(head);
    gui->AddWorldWindow(world, 32, 32);
    scene->SetArea(URect{UVector2(), UVector2(UDim(0.5f, 0), UDim(1, 0))});
    EXPECT_EQ(scene->GetPixelSize().x, 64);
    TouchManager* touches = TouchManager::create();
    Touch* t = touches->createTouch(1, 0, 0);
    t->setWindow(head);
    const uint32_t handle = head->getHandle();
    GUIWindow* child = make("DefaultWindow", "child", head);
    bool destroyedFired = false;
    child->subscribeEvent(EVENT_WINDOW_DESTROY, [&](const EventArgs&) { return destroyedFired = true; });
    for (GUIWindow* w : {scene, head, world})
        GUIWindowManager::Instance()->DestroyGUIWindow(w);
    EXPECT_TRUE(destroyedFired);
    for (GUIWindow* w : {scene, head, world})
        EXPECT_FALSE(gui->HasRecordOf(w));
    EXPECT_EQ(t->getWindow(), nullptr);
    EXPECT_EQ(GUIWindow::fromHandle(handle), head); // still readable this frame
    EXPECT_TRUE(head->IsDestroy());
    gui->RenderGUI();
    EXPECT_EQ(GUIWindow::fromHandle(handle), nullptr);
    TouchManager::destroy();
}

TEST_F(GUIWindowTest, TouchesReachTheWindowAsEventsInOrder)
{
    GUIWindow* b = make("Button", "b");
    b->SetArea(area(0, 0, 50, 20));
    std::string order;
    for (const char* e :
         {EVENT_WINDOW_TOUCH_DOWN, EVENT_WINDOW_TOUCH_UP, EVENT_WINDOW_CLICK, EVENT_BUTTON_CLICK})
        b->subscribeEvent(e, [&order, e](const EventArgs&) { return order += std::string(e) + " ", true; });
    b->TouchDown(Vector2(5, 5), 1);
    b->TouchUp(Vector2(5, 5), 1);
    EXPECT_EQ(order, "WindowTouchDown WindowTouchUp WindowClick ButtonClick ");
    order.clear();
    b->TouchDown(Vector2(5, 5), 1);
    b->TouchUp(Vector2(80, 5), 1);
    EXPECT_EQ(order, "WindowTouchDown WindowTouchUp ");
}

TEST_F(GUIWindowTest, SlidersReachBothEnds)
{
    GUIWindow* s = make("Slider", "s");
    s->SetArea(area(100, 0, 200, 20));
    std::vector<float> seen;
    s->subscribeEvent(EVENT_SCROLL_MOVE_CHANGE, [&](const EventArgs& a) {
        seen.push_back(static_cast<const ScrollEventArgs&>(a).offset);
        return true;
    });
    s->TouchDown(Vector2(200, 5), 1);
    s->TouchMove(Vector2(100, 5), 1);
    s->TouchMove(Vector2(40, 5), 1);
    s->TouchMove(Vector2(999, 5), 1);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.0f, 1.0f}));
}

} // namespace
} // namespace ZELK
