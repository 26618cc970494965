#pragma once

// Containers that arrange windows in one column: the touch-scrolled list box, whose items live in
// a container child it moves and clips, with a single selection shown by swapping the image of
// image items; and the layout, a stack that grows to fit its visible children over a back image.

#include <cstdint>

#include "UI/GUIImage.h"
#include "UI/GUIPropertyTable.h"
#include "UI/GUIScroller.h"
#include "UI/GUIWindow.h"

namespace ZELK {

// The vertical list box; the horizontal one below runs the same code along x.
class GUIListBox : public GUIPropertyKind<GUIListBox, GUIWindow>
{
public:
    GUIListBox(const char* type, const GUIString& name, bool horizontal = false);
    static const std::vector<GUIPropertyRow<GUIListBox>>& propertyRows();

    // Appends (or, with an index, inserts) an item, creating the container first.
    virtual void AddItem(GUIWindow* item, int32_t index = -1);
    void ClearAllItem();
    void DeleteItem(uint32_t index);
    void RemoveItem(GUIWindow* item, bool destroy);
    virtual void ResetPos();
    virtual void ResetScroll() { scroller_.setOffset(0); }
    // The item height of the vertical box, the item width of the horizontal one.
    void SetItemHeight(float h);
    float GetItemHeight() const { return itemHeight_; }
    virtual void SetInterval(float gap) { interval_ = gap; }
    void SetItemNormalImage(const GUIString& ref);
    void SetItemSelectImage(const GUIString& ref);
    void SetAllowScroll(bool on) { allowScroll_ = on; }
    void SetBlinkSelect(bool on) { blinkSelect_ = on; }
    bool IsBlinkSelect() const { return blinkSelect_; }
    void SetMoveAble(bool on) { moveAble_ = on; }
    void SetTouchByParent(bool on) { touchByParent_ = on; }
    void SetScrollOffset(float offset) { scroller_.setOffset(offset); }
    float GetScrollOffset() const { return scroller_.getOffset(); }
    float GetMinScrollOffset() const;
    void SetSelectItem(uint32_t index);
    void UnSelectAll();
    int32_t GetSelectIndex() const { return selectIndex_; }
    GUIWindow* getContainerWindow() const { return container_; }
    void setContainerWindow(GUIWindow* w) { container_ = w; }
    // Lines the items up from the start, `interval` apart, and sizes the container to them.
    void LayoutChild();
    size_t GetItemCount() const { return container_ ? container_->GetChildCount() : 0; }
    GUIWindow* GetItem(uint32_t index) const
    {
        return container_ ? container_->GetChildByIndex(index) : nullptr;
    }
    void SetVirtualListOffset(float o) { virtualListOffset_ = o; }
    float GetVirtualListOffset() const { return virtualListOffset_; }
    void EnableVirtualList() { virtualList_ = true; }

    void UpdateSelf(float elapsedMs) override;
    void TouchDown(const Vector2& point, int64_t touchId) override;
    void TouchMove(const Vector2& point, int64_t touchId) override;
    void TouchUp(const Vector2& point, int64_t touchId) override;
    void MotionRelease(int64_t touchId) override;

protected:
    bool horizontal() const { return scroller_.isHorizontal(); }
    void ensureContainer();
    // Image items show the select image at the selection and the normal image elsewhere.
    void RefreshItemImages();
    float minOffset() const;
    void placeContainer();
    // The touch steps both boxes share: a press feeds the scroller and selects the item under
    // it; a drag moves the container and drops the selection (false when it may not scroll); a
    // release ends the drag and, blinking, the selection.
    void pressItems(const Vector2& point);
    bool dragItems(const Vector2& point);
    void releaseItems(const Vector2& point);
    // After items were removed.
    virtual void itemsRemoved() { selectIndex_ = -1; }

    GUIWindow* container_ = nullptr;
    GUIScroller scroller_;
    GUIString itemNormalImage_, itemSelectImage_;
    float itemHeight_ = 30;
    int32_t selectIndex_ = -1;
    bool blinkSelect_ = false;
    bool moveAble_ = true;
    bool allowScroll_ = true;
    float interval_ = 0;
    bool touchByParent_ = false;
    bool dragMoved_ = false;
    bool touched_ = false;
    float virtualListOffset_ = 0;
    bool virtualList_ = false;
};

// Items go left to right, each wrapped in a nine-grid back image that shows the selection when an
// item image is set; items far outside the box are hidden.
class GUIListHorizontalBox : public GUIListBox
{
public:
    GUIListHorizontalBox(const char* type, const GUIString& name) : GUIListBox(type, name, true) {}

    // With `useItemWidth` the back image takes the item width instead of the item's own.
    void AddItem(GUIWindow* item, bool useItemWidth);
    void AddItem(GUIWindow* item, int32_t index) override { addWrapped(item, index, false); }
    void ResetPos() override;
    void ResetScroll() override { ResetPos(); }
    void SetInterval(float gap) override;
    // Items show when they reach within one item width of the box's span.
    void RestChildVisible();
    void SetContainerAlignment();

    void UpdateSelf(float elapsedMs) override;
    void TouchDown(const Vector2& point, int64_t touchId) override;
    void TouchMove(const Vector2& point, int64_t touchId) override;
    void TouchUp(const Vector2& point, int64_t touchId) override;
    void MotionRelease(int64_t touchId) override;

private:
    void addWrapped(GUIWindow* item, int32_t index, bool useItemWidth);
    void UpdateItemPositions();
    void itemsRemoved() override;
};

class GUILayout : public GUIPropertyKind<GUILayout, GUIWindow>
{
public:
    using GUIPropertyKind::GUIPropertyKind;
    static const std::vector<GUIPropertyRow<GUILayout>>& propertyRows();
    // Stacks the visible children and grows to hold them; it never narrows itself.
    void LayoutChild();
    void SetBackImage(const GUIString& ref) { backImage_.setImageName(ref); }
    void SetMirroredWrappingType(int32_t t) { mirroredWrappingType_ = t; }
    void DrawSelf() override;

private:
    RenderImage backImage_;
    int32_t mirroredWrappingType_ = 0;
};

} // namespace ZELK
