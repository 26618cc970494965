#include "UI/GUIListBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "UI/GUIPropertyText.h"
#include "UI/GUIRenderManager.h"
#include "UI/GUIWidgets.h"
#include "UI/GUIWindowManager.h"
#include "UI/UIEventNames.h"

namespace ZELK {

using namespace GUIWindowPropertyEnum;
namespace PT = GUIPropertyText;

namespace {

UDim& along(UVector2& v, bool x)
{
    return x ? v.x : v.y;
}

float extent(const GUIWindow* w, bool x)
{
    return x ? w->GetPixelSize().x : w->GetPixelSize().y;
}

// Position along one axis, in pixels.
void setPos(GUIWindow* w, float p, bool x)
{
    UVector2 pos = w->GetArea().min;
    along(pos, x) = UDim(0, p);
    w->SetPosition(pos);
}

void setExtent(GUIWindow* w, float e, bool x)
{
    UVector2 size = w->GetSize();
    along(size, x) = UDim(0, e);
    w->SetSize(size);
}

void setY(GUIWindow* w, float y)
{
    setPos(w, y, false);
}

} // namespace

// --- List box ------------------------------------------------------------------------------------

GUIListBox::GUIListBox(const char* type, const GUIString& name, bool horizontal)
    : GUIPropertyKind(type, name), scroller_(this, horizontal)
{
    clipChild_ = true;
}

const std::vector<GUIPropertyRow<GUIListBox>>& GUIListBox::propertyRows()
{
    using W = GUIListBox;
    using S = const GUIString&;
    static const std::vector<GUIPropertyRow<W>> rows = {
        {WP_ListItemNormalImage, 8, [](W& w, S v) { w.SetItemNormalImage(v); },
         [](const W& w) { return w.itemNormalImage_; }},
        {WP_ListItemSelectImage, 8, [](W& w, S v) { w.SetItemSelectImage(v); },
         [](const W& w) { return w.itemSelectImage_; }},
        {WP_ListItemHeight, 1, [](W& w, S v) { w.SetItemHeight(PT::toFloat(v)); },
         [](const W& w) { return PT::fromFloat(w.itemHeight_); }},
        {WP_ListBlinkSelect, 0, [](W& w, S v) { w.blinkSelect_ = PT::toBool(v); },
         [](const W& w) { return PT::fromBool(w.blinkSelect_); }},
        {WP_AllowScroll, 0, [](W& w, S v) { w.allowScroll_ = PT::toBool(v); },
         [](const W& w) { return PT::fromBool(w.allowScroll_); }},
        {WP_BetweenDistance, 1, [](W& w, S v) { w.interval_ = PT::toFloat(v); },
         [](const W& w) { return PT::fromFloat(w.interval_); }},
    };
    return rows;
}

void GUIListBox::ensureContainer()
{
    if (container_)
        return;
    const std::string name = std::string(GetName().c_str()) + "_Container";
    container_ = GUIWindowManager::Instance()->CreateGUIWindow("DefaultWindow", name.c_str());
    AddChildWindow(container_);
    container_->SetArea(UVector2(UDim(0, 0), UDim(0, 0)),
                        UVector2(UDim(1, 0), horizontal() ? UDim(1, 0) : UDim(0, GetPixelSize().y)));
    container_->SetTouchable(false);
}

void GUIListBox::AddItem(GUIWindow* item, int32_t index)
{
    if (!item)
        return;
    ensureContainer();
    container_->AddChildWindow(item, GUIString(), index);
    LayoutChild();
}

void GUIListBox::ClearAllItem()
{
    if (!container_)
        return;
    while (container_->GetChildCount())
        GUIWindowManager::Instance()->DestroyGUIWindow(container_->children().front());
    selectIndex_ = -1;
    scroller_.setOffset(0);
}

void GUIListBox::DeleteItem(uint32_t index)
{
    if (!container_ || index >= container_->GetChildCount())
        return;
    GUIWindowManager::Instance()->DestroyGUIWindow(container_->children()[index]);
    LayoutChild();
    itemsRemoved();
}

void GUIListBox::RemoveItem(GUIWindow* item, bool destroy)
{
    if (!item || !container_)
        return;
    container_->RemoveChildWindow(item);
    if (destroy)
        GUIWindowManager::Instance()->DestroyGUIWindow(item);
    LayoutChild();
    itemsRemoved();
}

void GUIListBox::ResetPos()
{
    scroller_.setOffset(0);
    LayoutChild();
}

void GUIListBox::SetItemHeight(float h)
{
    if (h == itemHeight_)
        return;
    itemHeight_ = h;
    LayoutChild();
}

void GUIListBox::SetItemNormalImage(const GUIString& ref)
{
    if (ref == itemNormalImage_)
        return;
    itemNormalImage_ = ref;
    RefreshItemImages();
}

void GUIListBox::SetItemSelectImage(const GUIString& ref)
{
    if (ref == itemSelectImage_)
        return;
    itemSelectImage_ = ref;
    RefreshItemImages();
}

float GUIListBox::GetMinScrollOffset() const
{
    return container_ ? std::min(extent(this, horizontal()) - extent(container_, horizontal()), 0.0f) : 0.0f;
}

float GUIListBox::minOffset() const
{
    return extent(this, horizontal()) - extent(container_, horizontal()) - virtualListOffset_;
}

void GUIListBox::placeContainer()
{
    setPos(container_, scroller_.getOffset() + virtualListOffset_, horizontal());
}

void GUIListBox::SetSelectItem(uint32_t index)
{
    if (!container_ || index >= container_->GetChildCount() || int32_t(index) == selectIndex_)
        return;
    selectIndex_ = int32_t(index);
    RefreshItemImages();
}

void GUIListBox::UnSelectAll()
{
    if (!container_)
        return;
    selectIndex_ = -1;
    RefreshItemImages();
}

void GUIListBox::LayoutChild()
{
    if (!container_)
        return;
    const bool x = horizontal();
    float at = 0;
    const auto& items = container_->children();
    for (size_t i = 0; i < items.size(); ++i) {
        UVector2 pos;
        along(pos, x) = UDim(0, at);
        items[i]->SetPosition(pos);
        at += extent(items[i], x) + (i + 1 < items.size() ? interval_ : 0);
    }
    setExtent(container_, at, x);
}

void GUIListBox::RefreshItemImages()
{
    if (!container_)
        return;
    const auto& items = container_->children();
    for (size_t i = 0; i < items.size(); ++i)
        if (std::strcmp(items[i]->GetType(), "StaticImage") == 0)
            static_cast<GUIStaticImage*>(items[i])->SetImage(int32_t(i) == selectIndex_ ? itemSelectImage_
                                                                                        : itemNormalImage_);
}

void GUIListBox::UpdateSelf(float elapsedMs)
{
    if (!container_)
        return;
    const float before = scroller_.getOffset();
    const float offset = scroller_.Update(elapsedMs, minOffset());
    if (offset != before) {
        ScrollEventArgs args(offset);
        fireEvent(EVENT_SCROLL_MOVE_CHANGE, args);
    }
    placeContainer();
}

void GUIListBox::TouchDown(const Vector2& point, int64_t touchId)
{
    touched_ = true;
    if (touchByParent_ && GetParent())
        GetParent()->TouchDown(point, touchId);
    if (container_ && moveAble_)
        pressItems(point);
}

void GUIListBox::pressItems(const Vector2& point)
{
    if (allowScroll_)
        scroller_.TouchDown(point);
    const auto& items = container_->children();
    const auto hit = std::find_if(items.begin(), items.end(), [&](GUIWindow* w) { return w->IsHit(point); });
    if (hit != items.end())
        SetSelectItem(uint32_t(hit - items.begin()));
}

bool GUIListBox::dragItems(const Vector2& point)
{
    if (!moveAble_ || !allowScroll_ || !container_)
        return false;
    scroller_.TouchMove(point, minOffset());
    placeContainer();
    // Any move drops the selection the press made, even one too small to scroll.
    UnSelectAll();
    return true;
}

void GUIListBox::releaseItems(const Vector2& point)
{
    if (!container_)
        return;
    scroller_.TouchUp(point);
    if (blinkSelect_)
        UnSelectAll();
}

void GUIListBox::TouchMove(const Vector2& point, int64_t)
{
    if (dragItems(point))
        dragMoved_ = true;
}

void GUIListBox::TouchUp(const Vector2& point, int64_t touchId)
{
    if (touchByParent_ && GetParent() && !dragMoved_ && touched_)
        GetParent()->TouchUp(point, touchId);
    dragMoved_ = touched_ = false;
    releaseItems(point);
}

void GUIListBox::MotionRelease(int64_t)
{
    if (!allowScroll_)
        return;
    dragMoved_ = false;
    if (container_)
        scroller_.MotionRelease();
}

// --- Horizontal list box -------------------------------------------------------------------------

void GUIListHorizontalBox::AddItem(GUIWindow* item, bool useItemWidth)
{
    addWrapped(item, -1, useItemWidth);
}

void GUIListHorizontalBox::addWrapped(GUIWindow* item, int32_t index, bool useItemWidth)
{
    if (!item)
        return;
    ensureContainer();
    if (GUIWindow* parent = item->GetParent()) {
        // Added again: the item (or its earlier back image) moves to the new place.
        container_->AddChildWindow(parent == container_ ? item : parent, GUIString(), index);
    } else if (!itemNormalImage_.length()) {
        container_->AddChildWindow(item, GUIString(), index);
    } else {
        static int32_t backCount = 0;
        char name[256];
        std::snprintf(name, sizeof name, "%s_Item_Back_%d", GetName().c_str(), backCount++);
        auto* back =
            static_cast<GUIStaticImage*>(GUIWindowManager::Instance()->CreateGUIWindow("StaticImage", name));
        back->SetTouchable(false);
        container_->AddChildWindow(back, GUIString(), index);
        const float width = useItemWidth ? itemHeight_ : item->GetPixelSize().x;
        back->SetArea(UVector2(UDim(0, 0), UDim(0, 0)), UVector2(UDim(0, width), UDim(1, 0)));
        back->SetImage(itemNormalImage_);
        back->SetProperty("StretchType", "NineGrid");
        back->SetProperty("StretchOffset", "4 4 4 4");
        back->AddChildWindow(item);
    }
    LayoutChild();
    RestChildVisible();
}

void GUIListHorizontalBox::itemsRemoved()
{
    RestChildVisible();
    GUIListBox::itemsRemoved();
}

void GUIListHorizontalBox::ResetPos()
{
    scroller_.setOffset(0);
    UpdateItemPositions();
}

void GUIListHorizontalBox::SetInterval(float gap)
{
    interval_ = gap;
    LayoutChild();
}

void GUIListHorizontalBox::UpdateItemPositions()
{
    if (!container_)
        return;
    float at = 0;
    for (GUIWindow* c : container_->children()) {
        setPos(c, at, true);
        at += c->GetPixelSize().x + interval_;
    }
    const float width = container_->GetPixelSize().x;
    for (GUIWindow* c : container_->children()) {
        const UDim& x = c->GetArea().min.x;
        const float left = float(int32_t(std::round(width * x.scale) + x.offset));
        c->SetVisible(left + c->GetPixelSize().x > 0 && left < width);
    }
}

void GUIListHorizontalBox::RestChildVisible()
{
    if (!container_)
        return;
    const GUIRect& box = GetUnclippedOuterRect();
    for (GUIWindow* c : container_->children()) {
        const GUIRect& r = c->GetUnclippedOuterRect();
        c->SetVisible(r.right >= box.left - itemHeight_ && r.left <= box.right + itemHeight_);
    }
}

void GUIListHorizontalBox::SetContainerAlignment()
{
    if (!container_)
        return;
    container_->SetHorizontalAlignment(container_->GetPixelSize().x >= GetPixelSize().x ? GA_Left
                                                                                        : GA_Centre);
    container_->SetVerticalAlignment(GA_Centre);
    RestChildVisible();
}

void GUIListHorizontalBox::UpdateSelf(float elapsedMs)
{
    if (!container_)
        return;
    ScrollEventArgs args(scroller_.Update(elapsedMs, minOffset()));
    fireEvent(EVENT_SCROLL_MOVE_CHANGE, args);
    placeContainer();
    UpdateItemPositions();
}

void GUIListHorizontalBox::TouchDown(const Vector2& point, int64_t touchId)
{
    MouseEventArgs args(this, touchId, point);
    fireEvent(EVENT_WINDOW_TOUCH_DOWN, args);
    if (container_)
        pressItems(point);
}

void GUIListHorizontalBox::TouchMove(const Vector2& point, int64_t)
{
    if (dragItems(point))
        RestChildVisible();
}

void GUIListHorizontalBox::TouchUp(const Vector2& point, int64_t)
{
    releaseItems(point);
}

void GUIListHorizontalBox::MotionRelease(int64_t)
{
    if (allowScroll_ && container_)
        scroller_.MotionRelease();
}

// --- Layout --------------------------------------------------------------------------------------

const std::vector<GUIPropertyRow<GUILayout>>& GUILayout::propertyRows()
{
    using W = GUILayout;
    using S = const GUIString&;
    static const std::vector<GUIPropertyRow<W>> rows = {
        {WP_LayoutBackImage, 8, [](W& w, S v) { w.SetBackImage(v); },
         [](const W& w) { return w.backImage_.getImageName(); }},
        // An unknown word keeps the value and still counts as handled.
        {WP_MirroredWrappingType, 14,
         [](W& w, S v) {
             w.mirroredWrappingType_ = PT::toKeyword(v, PT::kMirrorWords, 3, w.mirroredWrappingType_);
         },
         [](const W& w) {
             const int32_t t = w.mirroredWrappingType_;
             return GUIString(PT::kMirrorWords[t == 1 || t == 2 ? t : 0]);
         }},
    };
    return rows;
}

void GUILayout::LayoutChild()
{
    float maxWidth = 0, sumHeight = 0;
    for (GUIWindow* c : children())
        if (c->IsVisible()) {
            maxWidth = std::max(maxWidth, c->GetPixelSize().x);
            sumHeight += c->GetPixelSize().y;
        }
    const Vector2 own = GetPixelSize();
    const float newWidth = std::max(own.x, maxWidth);
    if (newWidth == own.x && sumHeight == own.y)
        return;
    float y = 0;
    for (GUIWindow* c : children())
        if (c->IsVisible()) {
            setY(c, y);
            y += c->GetPixelSize().y;
        }
    UVector2 size = GetSize();
    size.x = UDim(size.x.scale, newWidth - (own.x - size.x.offset));
    size.y = UDim(size.y.scale, sumHeight - (own.y - size.y.offset));
    SetSize(size);
}

void GUILayout::DrawSelf()
{
    // The back image is stretched to the layout; a layout without a stretch type shows none.
    if (GetStretchType() != 0)
        backImage_.draw(this, GetUnclippedOuterRect(), finalColour(Color(1, 1, 1, 1)));
}

} // namespace ZELK
