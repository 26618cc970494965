#pragma once

// The base of every engine GUI window: a node of the window tree with a unified area, cached pixel
// rectangles, a level-sorted draw list, hit tests, named events and text properties. Scripts hold
// windows by handle; the window manager owns them.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Math/Color.h"
#include "Math/Vector2.h"
#include "Math/Vector4.h"
#include "Render/ShaderProgram.h"
#include "UI/GUIEventSet.h"
#include "UI/GUITypes.h"
#include "UI/GUIWindowProperty.h"
#include "Util/GUIString.h"
#include "Util/HandleSystem.h"

namespace ZELK {

class GUIFont;
class Material;
template <class W> struct GUIPropertyRow;
class Texture;

enum GUIAlign : int32_t
{
    GA_Top = 0,
    GA_Left = 0,
    GA_Centre = 1,
    GA_Bottom = 2,
    GA_Right = 2
};

class GUIWindow : public EventSet
{
public:
    using PropertyId = GUIWindowPropertyEnum::WindowPropertyEnum;

    GUIWindow(const char* type, const GUIString& name);
    ~GUIWindow() override;

    // The handle table of every window; a window whose handle could not be allocated (the table
    // is full) reports it through valid() and is never handed out by the manager.
    static HandleSystem<GUIWindow>& handles();
    static GUIWindow* fromHandle(uint32_t handle) { return handles().get(handle); }
    uint32_t getHandle() const { return handle_; }
    bool hasHandle() const { return handle_ != HandleSystem<GUIWindow>::kInvalid; }

    const char* GetType() const { return type_; }
    const GUIString& GetName() const { return name_; }
    void SetName(const GUIString& name) { name_ = name; }
    int32_t getId() const { return id_; }

    // --- Tree ---
    virtual void AddChild(GUIWindow* child, int32_t index = -1);
    virtual void RemoveChild(GUIWindow* child);
    void AddChildWindow(GUIWindow* child, const GUIString& name = GUIString(), int32_t index = -1);
    void RemoveChildWindow(GUIWindow* child);
    void AddWindowToDrawList(GUIWindow* child, bool frontOfLevel);
    void RemoveWindowFromDrawList(GUIWindow* child);
    void MoveFront();
    void MoveBack();
    void ShowOnTop();
    // Null (logged) when i is past the last child.
    GUIWindow* GetChildByIndex(size_t i) const;
    GUIWindow* GetChildByIndexInDrawlist(size_t i) const
    {
        return i < drawList_.size() ? drawList_[i] : nullptr;
    }
    size_t GetChildCount() const { return children_.size(); }
    size_t GetDrawlistCount() const { return drawList_.size(); }
    GUIWindow* GetChildByName(const GUIString& name) const;
    // Depth-first search below this window.
    GUIWindow* child(const GUIString& name) const;
    GUIWindow* GetParent() const { return parent_; }
    bool IsAncestor(const GUIWindow* w) const;
    GUIWindow* GetInScroll() const;
    void SetThisWindowDialog() { isDialog_ = true; }
    bool IsDialog() const { return isDialog_; }
    GUIWindow* GetChildAtPosition(const Vector2& point) const;
    GUIWindow* GetTargetChildAtPosition(const Vector2& point) const;
    virtual void CleanupChildren();
    const std::vector<GUIWindow*>& children() const { return children_; }
    const std::vector<GUIWindow*>& drawList() const { return drawList_; }

    // --- Geometry ---
    const URect& GetArea() const { return area_; }
    UVector2 GetSize() const { return area_.size(); }
    const Vector2& GetPixelSize() const { return pixelSize_; }
    void SetArea(const URect& rect) { SetAreaImpl(rect.min, rect.size(), true); }
    void SetArea(const UVector2& pos, const UVector2& size) { SetAreaImpl(pos, size, true); }
    void SetPosition(const UVector2& pos) { SetAreaImpl(pos, area_.size(), true); }
    void SetSize(const UVector2& size) { SetAreaImpl(area_.min, size, true); }
    void SetHorizontalAlignment(int32_t a);
    void SetVerticalAlignment(int32_t a);
    const GUIRect& GetUnclippedOuterRect() const;
    const GUIRect& GetClippedOuterRect() const;
    GUIRect GetHitTestRect() const;
    float GetScreenX() const { return screenCoord(false); }
    float GetScreenY() const { return screenCoord(true); }
    void NotifyScreenAreaChanged(bool recursive);
    void Invalidate(bool recursive = false);
    virtual bool IsHit(const Vector2& point) const;
    void setPierceArea(const GUIRect& r) { pierceArea_ = r; }
    // Reference size: the parent's outer rectangle, else the root's render target or the screen.
    Vector2 GetReferenceSize() const;

    // --- Look ---
    void SetText(const GUIString& text);
    const GUIString& GetText() const { return text_; }
    GUIFont* GetFont() const;
    void SetFont(GUIFont* font);
    void SetAlpha(float a);
    float GetAlpha() const { return alpha_; }
    void SetVisible(bool v);
    bool IsVisible() const { return visible_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool IsEnabled() const { return enabled_; }
    void SetTouchable(bool t) { touchable_ = t; }
    bool IsTouchable() const { return touchable_; }
    void SetTouchPierce(bool p) { touchPierce_ = p; }
    void SetLevel(int32_t level);
    int32_t GetLevel() const { return level_; }
    void SetAlwaysOnTop(bool on);
    bool IsAlwaysOnTop() const { return alwaysOnTop_; }
    void SetClipChild(bool c)
    {
        clipChild_ = c;
        NotifyScreenAreaChanged(true);
    }
    bool IsClipChild() const { return clipChild_; }
    int32_t GetStretchType() const { return stretchType_; }
    const Color& GetDrawColor() const { return drawColor_; }
    void SetDrawColor(const Color& c)
    {
        drawColor_ = c;
        needRedraw_ = true;
    }
    const Color& GetBackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }
    void SetRotateY(float degrees) { rotateY_ = degrees; }
    float GetRotateY() const { return rotateY_; }
    bool IsDestroy() const { return destroyed_; }
    void setRootKind(int32_t kind) { rootKind_ = kind; }
    int32_t getRootKind() const { return rootKind_; }
    // The material the window draws with (render manager code, -1 for none).
    void setMaterial(int32_t code);
    Material* getMaterial() const { return material_; }
    // Named shader values on the window's own copy of its material: set again, they are
    // updated in place; they go with the window.
    void SetShaderParam1f(const std::string& name, float value);
    void SetShaderParam4f(const std::string& name, const Vector4& value);

    // --- Properties ---
    // False when no class handled the name: it is then kept as a user property.
    virtual bool SetProperty(const GUIString& name, const GUIString& value);
    virtual bool SetPropertyById(int32_t id, const GUIString& value);
    virtual bool GetProperty(const GUIString& name, GUIString& value) const;
    GUIString GetPropertyString(const GUIString& name) const;
    virtual void GetPropertyList(std::vector<GUIString>& list) const;
    virtual bool GetPropertyType(const GUIString& name, int32_t& code) const;
    static void AddUniqueName(std::vector<GUIString>& list, const GUIString& name);

    // --- Frame ---
    virtual void Render();
    virtual void DrawSelf() {}
    virtual void Update(float elapsedMs);
    virtual void UpdateSelf(float) {}
    void DrawBackground();
    // The window's own drawing without its children (begin, background, self) and its end, for
    // groups that walk their subtrees themselves.
    void DrawOwn()
    {
        OnBeforeDraw();
        DrawBackground();
        DrawSelf();
    }
    void EndOwnDraw() { OnEndDraw(); }
    // Queues an image quad with the window's tint, alpha, material and the current clip.
    void DrawQuad(const GUIRect& rect, Texture* texture, const GUIRect& uv, const Color& colour);

    // --- Touch ---
    virtual void TouchDown(const Vector2& point, int64_t touchId);
    virtual void TouchUp(const Vector2& point, int64_t touchId);
    virtual void TouchMove(const Vector2& point, int64_t touchId);
    virtual void onDragging(Touch* touch);
    virtual void onDragEnd(Touch* touch);
    virtual void MotionRelease(int64_t touchId);
    bool isDragging() const { return dragging_; }
    void setEnableDrag(bool on) { enableDrag_ = on; }
    bool isEnableDrag() const { return enableDrag_; }

    // --- Life ---
    virtual void OnDestroy();
    virtual void Clone(const GUIString& prefix, const GUIWindow* source);
    virtual void OnVisibleChanged();
    // Recomputes the pixel size against the parent (or screen) after it changed.
    virtual void OnParentSized();

protected:
    virtual void OnMoved();
    virtual void OnSized();
    virtual void OnTextChanged();
    virtual void OnFontChanged() {}
    virtual void OnBeforeDraw() {}
    virtual void OnEndDraw() {}
    virtual void OnChildAdd() {}
    virtual void OnChildRemove() {}
    void SetAreaImpl(const UVector2& pos, const UVector2& size, bool notify);
    void LayoutMiddleChildren();
    // The window's tint with its alpha, for text and images.
    Color finalColour(const Color& c) const;

    bool needRedraw_ = true;
    GUIString text_;
    Color textColor_{1, 1, 1, 1};
    bool clipChild_ = false;
    bool touchable_ = true;

private:
    void clearRectCaches() { outerRectValid_ = clipRectValid_ = false; }
    // The base properties, listed and typed; and the ones that are only set and read.
    static const std::vector<GUIPropertyRow<GUIWindow>>& propertyRows();
    static const std::vector<GUIPropertyRow<GUIWindow>>& unlistedRows();
    float screenCoord(bool vertical) const;
    bool ownMaterial();
    void setOwnShaderParam(const std::string& name, ShaderParamType type, const void* value, uint32_t size);

    uint32_t handle_;
    const char* type_;
    GUIString name_;
    bool enabled_ = true;
    bool visible_ = true;
    bool autoSize_ = false;
    bool alwaysOnTop_ = false;
    int32_t level_ = 50;
    int32_t soundName_ = 0;
    bool touchPierce_ = false;
    std::vector<GUIWindow*> children_;
    std::vector<GUIWindow*> drawList_;
    GUIWindow* parent_ = nullptr;
    URect area_;
    Vector2 pixelSize_{0, 0};
    int32_t vertAlign_ = 0, horzAlign_ = 0;
    mutable GUIRect outerRect_, clipRect_;
    mutable bool outerRectValid_ = false, clipRectValid_ = false;
    bool destroyed_ = false;
    mutable GUIFont* font_ = nullptr;
    bool isDialog_ = false;
    GUIString fontName_{"HT16"};
    Color drawColor_{1, 1, 1, 1};
    Color backgroundColor_{0, 0, 0, 0};
    float alpha_ = 1.0f;
    float rotate_ = 0, rotateY_ = 0, rotateX_ = 0;
    bool multiClick_ = false;
    GUIRect savedClip_;
    bool savedClipActive_ = false;
    GUIRect pierceArea_;
    int32_t stretchType_ = 0;
    float stretchOffset_[4] = {0, 0, 0, 0};
    bool enableDrag_ = false;
    bool dragging_ = false;
    bool enableLongTouch_ = false;
    bool middleLayoutChild_ = false;
    bool slipOutOfBounds_ = false;
    int32_t maxWidth_ = 0, minWidth_ = 0, maxHeight_ = 0, minHeight_ = 0;
    int32_t id_;
    int32_t rootKind_ = 0;
    int32_t materialCode_ = -1;
    Material* material_ = nullptr;
    bool ownMaterial_ = false;
    std::map<GUIString, GUIString> userProperties_;
};

} // namespace ZELK
