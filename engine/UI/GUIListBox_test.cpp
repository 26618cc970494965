#include "UI/GUIListBox.h"

#include <gtest/gtest.h>

#include <string>

#include "GUITestFixture.h"
#include "UI/GUIWidgets.h"

namespace ZELK {
namespace {

class ListBoxTest : public testing::GUITest
{
protected:
    GUIWindow* item(const char* type, const char* name, float w, float h)
    {
        GUIWindow* i = GUIWindowManager::Instance()->CreateGUIWindow(type, name);
        i->SetArea(area(0, 0, w, h));
        return i;
    }
    static const char* imageOf(GUIWindow* w) { return static_cast<GUIStaticImage*>(w)->GetImage().c_str(); }
};

TEST_F(ListBoxTest, ItemsStackInTheContainerAndAPressSelectsUntilTheFingerMoves)
{
    auto* list = static_cast<GUIListBox*>(make("List", "list"));
    list->SetArea(area(0, 0, 200, 100));
    list->TouchDown(Vector2(10, 10), 1); // no container yet: nothing to select
    EXPECT_EQ(list->GetSelectIndex(), -1);
    EXPECT_EQ(list->GetItem(0), nullptr);

    ASSERT_TRUE(list->SetProperty("ListItemNormalImage", "set:ui image:off"));
    ASSERT_TRUE(list->SetProperty("BetweenDistance", "5"));
    list->AddItem(item("StaticImage", "a", 200, 40));
    list->AddItem(item("StaticText", "b", 200, 40));
    list->AddItem(item("StaticImage", "c", 200, 40));
    list->SetItemSelectImage("set:ui image:on");
    GUIWindow* container = list->getContainerWindow();
    ASSERT_NE(container, nullptr);
    EXPECT_STREQ(container->GetName().c_str(), "list_Container");
    EXPECT_FALSE(container->IsTouchable());
    EXPECT_EQ(list->GetItemCount(), 3u);
    EXPECT_FLOAT_EQ(list->GetItem(2)->GetArea().min.y.offset, 90);
    EXPECT_FLOAT_EQ(container->GetPixelSize().y, 130);
    EXPECT_FLOAT_EQ(list->GetMinScrollOffset(), -30);

    list->TouchDown(Vector2(10, 95), 1);
    EXPECT_EQ(list->GetSelectIndex(), 2);
    EXPECT_STREQ(imageOf(list->GetItem(2)), "set:ui image:on");
    EXPECT_STREQ(imageOf(list->GetItem(0)), "set:ui image:off");
    list->TouchMove(Vector2(10, 95.2f), 1); // too small to scroll, still drops the selection
    EXPECT_EQ(list->GetSelectIndex(), -1);
    EXPECT_STREQ(imageOf(list->GetItem(2)), "set:ui image:off");
    list->TouchUp(Vector2(10, 95.2f), 1);

    list->SetBlinkSelect(true);
    list->TouchDown(Vector2(10, 5), 1);
    EXPECT_EQ(list->GetSelectIndex(), 0);
    list->TouchUp(Vector2(10, 5), 1);
    EXPECT_EQ(list->GetSelectIndex(), -1);

    list->SetScrollOffset(-20);
    list->ClearAllItem();
    EXPECT_EQ(list->GetItemCount(), 0u);
    list->AddItem(item("StaticImage", "d", 200, 40));
    list->UpdateSelf(16);
    EXPECT_FLOAT_EQ(list->GetItem(0)->GetArea().min.y.offset, 0);
    EXPECT_FLOAT_EQ(container->GetArea().min.y.offset, 0);
    EXPECT_STREQ(list->GetPropertyString("ListItemHeight").c_str(), "30");
}

TEST_F(ListBoxTest, HorizontalItemsAreWrappedInBackImagesOnceAnImageIsSetAndFarOnesHide)
{
    auto* list = static_cast<GUIListHorizontalBox*>(make("ListHorizontal", "h"));
    list->SetArea(area(0, 0, 100, 40));
    GUIWindow* bare = item("DefaultWindow", "bare", 60, 40);
    list->AddItem(bare, false);
    EXPECT_EQ(bare->GetParent(), list->getContainerWindow());

    list->SetItemNormalImage("set:ui image:back");
    GUIWindow* wrapped = item("DefaultWindow", "wrapped", 50, 40);
    list->AddItem(wrapped, true);
    GUIWindow* back = wrapped->GetParent();
    ASSERT_NE(back, list->getContainerWindow());
    EXPECT_STREQ(back->GetType(), "StaticImage");
    EXPECT_EQ(std::string(back->GetName().c_str()).rfind("h_Item_Back_", 0), 0u);
    EXPECT_STREQ(back->GetPropertyString("StretchType").c_str(), "NineGrid");
    EXPECT_FLOAT_EQ(back->GetPixelSize().x, 30); // the item width, as asked
    EXPECT_STREQ(static_cast<GUIStaticImage*>(back)->GetImage().c_str(), "set:ui image:back");

    list->SetInterval(10); // relays out at once
    EXPECT_FLOAT_EQ(back->GetArea().min.x.offset, 70);
    EXPECT_FLOAT_EQ(list->getContainerWindow()->GetPixelSize().x, 100);

    GUIWindow* far = item("DefaultWindow", "far", 40, 40);
    list->AddItem(far, false);
    GUIWindow* farBack = far->GetParent();
    EXPECT_FLOAT_EQ(farBack->GetArea().min.x.offset, 110);
    EXPECT_TRUE(farBack->IsVisible()); // within one item width of the right edge
    list->SetItemHeight(5);
    list->SetScrollOffset(0);
    list->RestChildVisible();
    EXPECT_FALSE(farBack->IsVisible());
    EXPECT_TRUE(back->IsVisible());
}

TEST_F(ListBoxTest, LayoutGrowsToItsVisibleChildrenAndNeverNarrows)
{
    auto* layout = static_cast<GUILayout*>(make("Layout", "layout"));
    layout->SetArea(area(0, 0, 100, 100));
    GUIWindow* a = make("DefaultWindow", "a", layout);
    a->SetArea(area(0, 0, 80, 50));
    GUIWindow* b = make("DefaultWindow", "b", layout);
    b->SetArea(area(0, 0, 60, 70));
    layout->LayoutChild();
    EXPECT_FLOAT_EQ(layout->GetPixelSize().x, 100);
    EXPECT_FLOAT_EQ(layout->GetPixelSize().y, 120);
    EXPECT_FLOAT_EQ(b->GetArea().min.y.offset, 50);
    a->SetVisible(false);
    layout->LayoutChild();
    EXPECT_FLOAT_EQ(layout->GetPixelSize().x, 100);
    EXPECT_FLOAT_EQ(layout->GetPixelSize().y, 70);
    EXPECT_FLOAT_EQ(b->GetArea().min.y.offset, 0);

    EXPECT_TRUE(layout->SetProperty("MirroredWrappingType", "Vertical"));
    EXPECT_TRUE(layout->SetProperty("MirroredWrappingType", "diagonal"));
    EXPECT_STREQ(layout->GetPropertyString("MirroredWrappingType").c_str(), "Vertical");
}

} // namespace
} // namespace ZELK
