#include "UI/GUIWindow.h"

#include <algorithm>
#include <cmath>

#include "Log/Log.h"
#include "Render/Material.h"
#include "UI/GUIFont.h"
#include "UI/GUIPropertyTable.h"
#include "UI/GUIPropertyText.h"
#include "UI/GUIRenderManager.h"
#include "UI/GUISystem.h"
#include "UI/GUIWindowFactory.h"
#include "UI/GUIWindowManager.h"
#include "UI/UIEventNames.h"

namespace ZELK {

using namespace GUIWindowPropertyEnum;
namespace PT = GUIPropertyText;

namespace {
int32_t gWindowCounter = 0;

const char* const kScrollTypes[] = {"List",     "ListHorizontal", "TableView",  "GridView",
                                    "PageView", "ScrollablePane", "ScrollCard", "Slider"};

bool isScrollType(const char* type)
{
    for (const char* t : kScrollTypes)
        if (std::strcmp(t, type) == 0)
            return true;
    return false;
}

// Material keywords and their render-manager codes.
struct MaterialWord
{
    const char* word;
    int32_t code;
};
constexpr MaterialWord kMaterialWords[] = {{"CullBack", 1},         {"CullNone", 0},
                                           {"CullBackLinear", 6},   {"Mask", 3},
                                           {"MaskCullNone", 4},     {"CullBackGray", 10001},
                                           {"CullNoneGray", 10000}, {"CullBackLinearGray", 10005},
                                           {"MaskGray", 10003},     {"MaskCullNoneGray", 10004}};

} // namespace

HandleSystem<GUIWindow>& GUIWindow::handles()
{
    static HandleSystem<GUIWindow>* table = new HandleSystem<GUIWindow>(); // lives to process end
    return *table;
}

GUIWindow::GUIWindow(const char* type, const GUIString& name)
    : handle_(handles().alloc(this)), type_(type), name_(name), id_(++gWindowCounter)
{
    if (!hasHandle())
        ZELK_LOG_ERROR("exceeded the max handle num");
    setMaterial(GMT_CullBack);
}

GUIWindow::~GUIWindow()
{
    if (material_)
        material_->release();
    handles().free(handle_);
}

// --- Tree ----------------------------------------------------------------------------------------

void GUIWindow::AddChild(GUIWindow* child, int32_t index)
{
    GUIWindow* oldParent = child->parent_;
    if (oldParent) {
        oldParent->RemoveChild(child);
        oldParent->OnChildRemove();
    }
    AddWindowToDrawList(child, false);
    if (index < 0 || size_t(index) > children_.size())
        children_.push_back(child);
    else
        children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    child->NotifyScreenAreaChanged(true);
    child->Invalidate(true);
    if (!oldParent || oldParent->pixelSize_.x != pixelSize_.x || oldParent->pixelSize_.y != pixelSize_.y)
        child->OnParentSized();
}

void GUIWindow::RemoveChild(GUIWindow* child)
{
    RemoveWindowFromDrawList(child);
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
    }
}

void GUIWindow::AddChildWindow(GUIWindow* child, const GUIString& name, int32_t index)
{
    if (!child || child == this)
        return;
    AddChild(child, index);
    OnChildAdd();
    if (name.length())
        child->SetName(name);
}

void GUIWindow::RemoveChildWindow(GUIWindow* child)
{
    RemoveChild(child);
    OnChildRemove();
}

void GUIWindow::AddWindowToDrawList(GUIWindow* child, bool frontOfLevel)
{
    auto pos = drawList_.end();
    if (frontOfLevel) {
        pos = std::find_if(drawList_.begin(), drawList_.end(),
                           [&](const GUIWindow* w) { return w->level_ <= child->level_; });
    } else {
        // Scan back past smaller levels (drawn in front) and, for an ordinary window, past the
        // always-on-top windows of its own level.
        while (pos != drawList_.begin()) {
            const GUIWindow* w = *(pos - 1);
            if (w->level_ < child->level_ ||
                (!child->alwaysOnTop_ && w->level_ == child->level_ && w->alwaysOnTop_))
                --pos;
            else
                break;
        }
    }
    drawList_.insert(pos, child);
}

void GUIWindow::RemoveWindowFromDrawList(GUIWindow* child)
{
    auto it = std::find(drawList_.begin(), drawList_.end(), child);
    if (it != drawList_.end())
        drawList_.erase(it);
}

namespace {
void swapWithNeighbour(std::vector<GUIWindow*>& list, GUIWindow* w, int step)
{
    auto it = std::find(list.begin(), list.end(), w);
    if (it == list.end())
        return;
    const auto i = it - list.begin();
    const auto j = i + step;
    if (j >= 0 && j < decltype(j)(list.size()))
        std::swap(list[i], list[j]);
}
} // namespace

void GUIWindow::MoveBack()
{
    if (parent_) {
        swapWithNeighbour(parent_->drawList_, this, -1);
        swapWithNeighbour(parent_->children_, this, -1);
    }
}

void GUIWindow::MoveFront()
{
    if (parent_) {
        swapWithNeighbour(parent_->drawList_, this, 1);
        swapWithNeighbour(parent_->children_, this, 1);
    }
}

void GUIWindow::ShowOnTop()
{
    if (!parent_)
        return;
    auto& list = parent_->drawList_;
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i] == this)
            std::swap(list[i], list[i + 1]);
}

GUIWindow* GUIWindow::GetChildByIndex(size_t i) const
{
    if (i >= children_.size()) {
        ZELK_LOG_ERROR(
            "GUI_WINDOW_GET_CHILD_BY_INDEX_INDEX > SIZE----------------%s",
            (std::to_string(i) + " of " + std::to_string(children_.size()) + " in " + name_.c_str()).c_str());
        return nullptr;
    }
    return children_[i];
}

GUIWindow* GUIWindow::GetChildByName(const GUIString& name) const
{
    for (GUIWindow* c : children_)
        if (c->name_ == name)
            return c;
    return nullptr;
}

GUIWindow* GUIWindow::child(const GUIString& name) const
{
    for (GUIWindow* c : children_) {
        if (c->name_ == name)
            return c;
        if (GUIWindow* found = c->child(name))
            return found;
    }
    return nullptr;
}

bool GUIWindow::IsAncestor(const GUIWindow* w) const
{
    for (const GUIWindow* p = parent_; p; p = p->parent_)
        if (p == w)
            return true;
    return false;
}

GUIWindow* GUIWindow::GetInScroll() const
{
    for (const GUIWindow* w = this; w->parent_; w = w->parent_) {
        if (isScrollType(w->type_))
            return const_cast<GUIWindow*>(w);
        if (isScrollType(w->parent_->type_))
            return w->parent_;
    }
    return nullptr;
}

GUIWindow* GUIWindow::GetChildAtPosition(const Vector2& point) const
{
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
        GUIWindow* c = *it;
        if (!c->visible_)
            continue;
        if (GUIWindow* hit = c->GetChildAtPosition(point))
            return hit;
        if (c->IsHit(point))
            return c;
    }
    return nullptr;
}

GUIWindow* GUIWindow::GetTargetChildAtPosition(const Vector2& point) const
{
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
        GUIWindow* c = *it;
        if (!c->visible_ || c->touchPierce_ || (c->clipChild_ && !c->IsHit(point)))
            continue;
        if (GUIWindow* hit = c->GetTargetChildAtPosition(point))
            return hit;
        if (c->touchable_ && c->IsHit(point))
            return c;
    }
    return nullptr;
}

void GUIWindow::CleanupChildren()
{
    while (!children_.empty()) {
        GUIWindow* c = children_.front();
        RemoveChild(c);
        OnChildRemove();
        if (GUIWindowManager* m = GUIWindowManager::Instance())
            m->DestroyGUIWindow(c);
    }
}

// --- Geometry ------------------------------------------------------------------------------------

Vector2 GUIWindow::GetReferenceSize() const
{
    if (parent_) {
        const GUIRect& r = parent_->GetUnclippedOuterRect();
        return Vector2(r.width(), r.height());
    }
    if (rootKind_ == 1) {
        GUISystem* system = GUISystem::Instance();
        return system ? system->GetRootTargetSize(this) : Vector2(0, 0);
    }
    GUIRenderManager* rm = GUIRenderManager::Instance();
    return rm ? rm->GetScreenSize() : Vector2(0, 0);
}

void GUIWindow::SetAreaImpl(const UVector2& pos, const UVector2& size, bool notify)
{
    clearRectCaches();
    const Vector2 oldPixel = pixelSize_;
    const Vector2 ref = GetReferenceSize();
    float w = float(int32_t(float(guiRound(ref.x * size.x.scale)) + size.x.offset));
    float h = float(int32_t(float(guiRound(ref.y * size.y.scale)) + size.y.offset));
    auto clamp = [](float v, int32_t maxV, int32_t minV) {
        v = std::min(v, maxV ? float(maxV) : 2147483647.0f);
        return std::max(v, float(minV));
    };
    pixelSize_ = Vector2(clamp(w, maxWidth_, minWidth_), clamp(h, maxHeight_, minHeight_));
    area_.max = area_.min + size;
    const bool moved = pos != area_.min;
    if (moved) {
        area_.min = pos;
        area_.max = pos + size;
    }
    const bool sized = pixelSize_.x != oldPixel.x || pixelSize_.y != oldPixel.y;
    if (sized) {
        WindowEventArgs args(this);
        fireEvent(EVENT_SIZE_CHANGED, args);
    }
    if (notify) {
        if (moved)
            OnMoved();
        if (sized)
            OnSized();
    }
}

void GUIWindow::OnMoved()
{
    NotifyScreenAreaChanged(true);
}

void GUIWindow::OnSized()
{
    NotifyScreenAreaChanged(true);
    for (GUIWindow* c : std::vector<GUIWindow*>(children_))
        c->OnParentSized();
}

void GUIWindow::OnParentSized()
{
    SetAreaImpl(area_.min, area_.size(), false);
    if (area_.min.x.scale != 0 || area_.min.y.scale != 0 || horzAlign_ != 0 || vertAlign_ != 0)
        OnMoved();
    if (area_.max.x.scale != 0 || area_.max.y.scale != 0)
        OnSized();
}

void GUIWindow::SetHorizontalAlignment(int32_t a)
{
    if (a == horzAlign_)
        return;
    horzAlign_ = a;
    NotifyScreenAreaChanged(true);
}

void GUIWindow::SetVerticalAlignment(int32_t a)
{
    if (a == vertAlign_)
        return;
    vertAlign_ = a;
    NotifyScreenAreaChanged(true);
}

float GUIWindow::screenCoord(bool vertical) const
{
    // The parent's outer rectangle (or the reference size from 0) along one axis.
    float origin = 0, length;
    if (parent_) {
        const GUIRect& r = parent_->GetUnclippedOuterRect();
        origin = vertical ? r.top : r.left;
        length = vertical ? r.height() : r.width();
    } else
        length = vertical ? GetReferenceSize().y : GetReferenceSize().x;
    const UDim& pos = vertical ? area_.min.y : area_.min.x;
    const float pixels = vertical ? pixelSize_.y : pixelSize_.x;
    const int32_t align = vertical ? vertAlign_ : horzAlign_;
    float v = float(guiRound(length * pos.scale)) + pos.offset + origin;
    if (align == GA_Centre)
        v += (length - pixels) * 0.5f;
    else if (align == GA_Right) // also GA_Bottom
        v += length - pixels;
    return float(guiRound(v));
}

const GUIRect& GUIWindow::GetUnclippedOuterRect() const
{
    if (!outerRectValid_) {
        const float x = GetScreenX(), y = GetScreenY();
        outerRect_ = GUIRect(x, y, x + pixelSize_.x, y + pixelSize_.y);
        outerRectValid_ = true;
    }
    return outerRect_;
}

const GUIRect& GUIWindow::GetClippedOuterRect() const
{
    if (!clipRectValid_) {
        GUIRect r;
        if (clipChild_)
            r = GetUnclippedOuterRect();
        else {
            const Vector2 screen =
                GUIRenderManager::Instance() ? GUIRenderManager::Instance()->GetScreenSize() : Vector2();
            r = GUIRect(0, 0, screen.x, screen.y);
        }
        for (const GUIWindow* p = parent_; p; p = p->parent_)
            if (p->clipChild_) {
                r = r.intersect(p->GetUnclippedOuterRect());
                break;
            }
        clipRect_ = r;
        clipRectValid_ = true;
    }
    return clipRect_;
}

GUIRect GUIWindow::GetHitTestRect() const
{
    GUIRect r = GetUnclippedOuterRect();
    if (const GUIWindow* scroll = GetInScroll())
        r = r.intersect(scroll->GetUnclippedOuterRect());
    return r;
}

void GUIWindow::NotifyScreenAreaChanged(bool recursive)
{
    clearRectCaches();
    if (recursive)
        for (GUIWindow* c : children_)
            c->NotifyScreenAreaChanged(true);
}

void GUIWindow::Invalidate(bool recursive)
{
    needRedraw_ = true;
    if (recursive)
        for (GUIWindow* c : children_)
            c->Invalidate(true);
}

bool GUIWindow::IsHit(const Vector2& point) const
{
    if (!enabled_)
        return false;
    GUIRect r = GetHitTestRect();
    if (r.width() == 0 || r.height() == 0)
        return false;
    const float grow = GUISystem::Instance() ? GUISystem::Instance()->GetHitTestOffset() : 0.0f;
    r = GUIRect(r.left - grow, r.top - grow, r.right + grow, r.bottom + grow);
    if (pierceArea_.left < pierceArea_.right && pierceArea_.top < pierceArea_.bottom &&
        pierceArea_.contains(point.x, point.y))
        return false;
    return r.contains(point.x, point.y);
}

// --- Look ----------------------------------------------------------------------------------------

void GUIWindow::SetText(const GUIString& text)
{
    if (text == text_)
        return;
    text_ = text;
    OnTextChanged();
    needRedraw_ = true;
}

void GUIWindow::OnTextChanged()
{
    WindowEventArgs args(this);
    fireEvent(EVENT_WINDOW_TEXT_CHANGED, args);
}

GUIFont* GUIWindow::GetFont() const
{
    if (!font_ && GUIFontManager::Instance())
        font_ = GUIFontManager::Instance()->getFont(fontName_);
    return font_;
}

void GUIWindow::SetFont(GUIFont* font)
{
    if (font == font_)
        return;
    font_ = font;
    needRedraw_ = true;
    OnFontChanged();
}

void GUIWindow::SetAlpha(float a)
{
    if (std::fabs(a - alpha_) <= std::max({1.0f, std::fabs(a), std::fabs(alpha_)}) * 0.0001f)
        return;
    alpha_ = std::min(1.0f, std::max(0.0f, a));
    needRedraw_ = true;
    for (GUIWindow* c : children_)
        c->SetAlpha(a);
}

Color GUIWindow::finalColour(const Color& c) const
{
    return Color(c.r * drawColor_.r, c.g * drawColor_.g, c.b * drawColor_.b, c.a * drawColor_.a * alpha_);
}

void GUIWindow::SetVisible(bool v)
{
    if (v == visible_)
        return;
    visible_ = v;
    if (parent_)
        parent_->LayoutMiddleChildren();
    OnVisibleChanged();
}

void GUIWindow::OnVisibleChanged()
{
    for (GUIWindow* c : children_)
        c->OnVisibleChanged();
}

void GUIWindow::SetLevel(int32_t level)
{
    level_ = level;
    if (GUIWindow* p = parent_) {
        p->RemoveChild(this);
        p->AddChild(this, -1);
    }
}

void GUIWindow::SetAlwaysOnTop(bool on)
{
    if (on == alwaysOnTop_)
        return;
    alwaysOnTop_ = on;
    if (GUIWindow* p = parent_) {
        p->RemoveChild(this);
        p->AddChild(this, -1);
    }
}

void GUIWindow::LayoutMiddleChildren()
{
    if (!middleLayoutChild_ || children_.empty() || drawList_.size() < children_.size())
        return;
    UDim sum;
    for (GUIWindow* c : drawList_)
        if (c->visible_)
            sum = sum + c->area_.size().x;
    const UDim own = area_.size().x;
    UDim start((own.scale - sum.scale) * 0.5f, (own.offset - sum.offset) * 0.5f);
    for (GUIWindow* c : drawList_) {
        if (!c->visible_)
            continue;
        const UVector2 size = c->area_.size();
        c->SetAreaImpl(UVector2(start, c->area_.min.y), size, true);
        start = start + size.x;
    }
}

void GUIWindow::setMaterial(int32_t code)
{
    materialCode_ = code;
    Material* m = GUIRenderManager::Instance() ? GUIRenderManager::Instance()->GetMaterial(code) : nullptr;
    if (m)
        m->addRef();
    if (material_)
        material_->release();
    material_ = m;
    ownMaterial_ = false;
}

bool GUIWindow::ownMaterial()
{
    if (!material_)
        return false;
    if (!ownMaterial_) {
        // A copy of its own, so the values reach only this window's draws; it goes with the window.
        Material* own = material_->clone(material_->getName() + "#" + std::to_string(id_));
        material_->release();
        material_ = own;
        ownMaterial_ = true;
    }
    return true;
}

void GUIWindow::setOwnShaderParam(const std::string& name, ShaderParamType type, const void* value,
                                  uint32_t size)
{
    if (!ownMaterial())
        return;
    // Set again, a value replaces the earlier one (the material copies values it is given).
    material_->removeShaderParam(name);
    material_->addShaderParam(name, type, value, 1, size);
}

void GUIWindow::SetShaderParam1f(const std::string& name, float value)
{
    setOwnShaderParam(name, SPT_FLOAT, &value, sizeof value);
}

void GUIWindow::SetShaderParam4f(const std::string& name, const Vector4& value)
{
    setOwnShaderParam(name, SPT_VEC4, &value, sizeof value);
}

// --- Frame ---------------------------------------------------------------------------------------

void GUIWindow::Render()
{
    if (!visible_ || !GetFont())
        return;
    if (GetInScroll()) {
        const GUIRect hit = GetHitTestRect();
        if (hit.width() == 0 || hit.height() == 0)
            return;
    }
    GUIRenderManager* rm = GUIRenderManager::Instance();
    const bool clip = clipChild_ && rm;
    if (clip) {
        savedClip_ = rm->GetClipRect();
        savedClipActive_ = rm->IsClipEnabled();
        GUIRect r = GetUnclippedOuterRect();
        if (savedClipActive_)
            r = r.intersect(savedClip_);
        rm->SetClipRect(r);
    }
    OnBeforeDraw();
    DrawBackground();
    DrawSelf();
    for (GUIWindow* c : std::vector<GUIWindow*>(drawList_))
        c->Render();
    OnEndDraw();
    if (clip) {
        if (savedClipActive_)
            rm->SetClipRect(savedClip_);
        else
            rm->ClearClipRect();
    }
}

void GUIWindow::DrawBackground()
{
    GUIRenderManager* rm = GUIRenderManager::Instance();
    if (backgroundColor_.a == 0 || !rm)
        return;
    DrawQuad(GetUnclippedOuterRect(), rm->whiteTexture(), GUIRect(0, 0, 1, 1),
             Color(backgroundColor_.r, backgroundColor_.g, backgroundColor_.b, backgroundColor_.a * alpha_));
}

void GUIWindow::DrawQuad(const GUIRect& r, Texture* texture, const GUIRect& uv, const Color& colour)
{
    GUIRenderManager* rm = GUIRenderManager::Instance();
    if (!rm)
        return;
    const Vector3 corners[4] = {
        {r.left, r.top, 0}, {r.right, r.bottom, 0}, {r.left, r.bottom, 0}, {r.right, r.top, 0}};
    const Color colours[4] = {colour, colour, colour, colour};
    const Color white[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    rm->AddQuad(corners, uv, colours, white, texture, nullptr, material_);
}

void GUIWindow::Update(float elapsedMs)
{
    if (!visible_ || !GetFont())
        return;
    if (GetInScroll()) {
        const GUIRect hit = GetHitTestRect();
        if (hit.width() == 0 || hit.height() == 0)
            return;
    }
    UpdateSelf(elapsedMs);
    for (GUIWindow* c : std::vector<GUIWindow*>(children_))
        c->Update(elapsedMs);
}

// --- Touch ---------------------------------------------------------------------------------------

void GUIWindow::TouchDown(const Vector2& point, int64_t touchId)
{
    MouseEventArgs args(this, touchId, point);
    fireEvent(EVENT_WINDOW_TOUCH_DOWN, args);
}

void GUIWindow::TouchUp(const Vector2& point, int64_t touchId)
{
    MouseEventArgs args(this, touchId, point);
    fireEvent(EVENT_WINDOW_TOUCH_UP, args);
    if (IsHit(point)) {
        MouseEventArgs click(this, touchId, point);
        fireEvent(EVENT_WINDOW_CLICK, click);
    }
}

void GUIWindow::TouchMove(const Vector2& point, int64_t touchId)
{
    MouseEventArgs args(this, touchId, point);
    fireEvent(EVENT_WINDOW_TOUCH_MOVE, args);
}

void GUIWindow::onDragging(Touch* touch)
{
    TouchEventArgs args(this, touch);
    if (!dragging_) {
        dragging_ = true;
        fireEvent(EVENT_WINDOW_DRAG_START, args);
    }
    fireEvent(EVENT_WINDOW_DRAGGING, args);
}

void GUIWindow::onDragEnd(Touch* touch)
{
    dragging_ = false;
    TouchEventArgs args(this, touch);
    fireEvent(EVENT_WINDOW_DRAG_END, args);
}

void GUIWindow::MotionRelease(int64_t)
{
    WindowEventArgs args(this);
    fireEvent(EVENT_MOTION_RELEASE, args);
}

// --- Life ----------------------------------------------------------------------------------------

void GUIWindow::OnDestroy()
{
    WindowEventArgs args(this);
    fireEvent(EVENT_WINDOW_DESTROY, args);
    if (GUIWindow* p = parent_) {
        p->RemoveChild(this);
        p->OnChildRemove();
    }
    removeAllEvents();
    CleanupChildren();
    needRedraw_ = true;
    destroyed_ = true;
}

void GUIWindow::Clone(const GUIString& prefix, const GUIWindow* source)
{
    std::vector<GUIString> names;
    source->GetPropertyList(names);
    for (const GUIString& n : names) {
        if (n == "WindowName" || n == "WindowType")
            continue;
        GUIString v;
        if (source->GetProperty(n, v))
            SetProperty(n, v);
    }
    SetSize(UVector2(UDim(0, source->pixelSize_.x), UDim(0, source->pixelSize_.y)));
    GUIWindowManager* m = GUIWindowManager::Instance();
    for (GUIWindow* c : source->children_) {
        GUIWindow* copy = m ? m->CreateGUIWindow(c->type_, prefix + c->name_) : nullptr;
        if (!copy)
            continue;
        if (copy != this) {
            AddChild(copy, -1);
            OnChildAdd();
        }
        copy->Clone(prefix, c);
    }
}

// --- Properties ----------------------------------------------------------------------------------

void GUIWindow::AddUniqueName(std::vector<GUIString>& list, const GUIString& name)
{
    if (std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

bool GUIWindow::SetProperty(const GUIString& name, const GUIString& value)
{
    const int32_t id = GUIWindowFactory::Instance().getPropertyEnum(name);
    if (SetPropertyById(id, value))
        return true;
    userProperties_[name] = value;
    return false;
}

const std::vector<GUIPropertyRow<GUIWindow>>& GUIWindow::propertyRows()
{
    using W = GUIWindow;
    using S = const GUIString&;
    // In listing order; "X", "Y", "Width" and "Hight" are set and read but neither listed nor typed.
    static const std::vector<GUIPropertyRow<W>> rows = {
        {WP_WindowType, 3, [](W& w, S v) { w.name_ = v; }, [](const W& w) { return GUIString(w.type_); }},
        {WP_WindowName, 3, [](W& w, S v) { w.name_ = v; }, [](const W& w) { return w.name_; }},
        {WP_Enabled, 0, [](W& w, S v) { w.enabled_ = PT::toBool(v); },
         [](const W& w) { return PT::fromBool(w.enabled_); }},
        {WP_Touchable, 0, [](W& w, S v) { w.touchable_ = PT::toBool(v); },
         [](const W& w) { return PT::fromBool(w.touchable_); }},
        {WP_Visible, 0, [](W& w, S v) { w.SetVisible(PT::toBool(v)); },
         [](const W& w) { return PT::fromBool(w.visible_); }},
        {WP_Level, 2, [](W& w, S v) { w.SetLevel(PT::toInt(v)); },
         [](const W& w) { return PT::fromInt(w.level_); }},
        {WP_AlwaysOnTop, 0, [](W& w, S v) { w.SetAlwaysOnTop(PT::toBool(v)); },
         [](const W& w) { return PT::fromBool(w.alwaysOnTop_); }},
        {WP_ClipChild, 0, [](W& w, S v) { w.SetClipChild(PT::toBool(v)); },
         [](const W& w) { return PT::fromBool(w.clipChild_); }},
        {WP_MultiClick, 0, [](W& w, S v) { w.multiClick_ = PT::toBool(v); },
         [](const W& w) { return PT::fromBool(w.multiClick_); }},
        {WP_MiddleLayoutChild, 0,
         [](W& w, S v) {
             w.middleLayoutChild_ = PT::toBool(v);
             w.LayoutMiddleChildren();
         },
         [](const W& w) { return PT::fromBool(w.middleLayoutChild_); }},
        {WP_EnableLongTouch, 0, [](W& w, S v) { w.enableLongTouch_ = PT::toBool(v); },
         [](const W& w) { return PT::fromBool(w.enableLongTouch_); }},
        {WP_Material, 13,
         [](W& w, S v) {
             int32_t code = -1;
             for (const auto& m : kMaterialWords)
                 if (v == m.word)
                     code = m.code;
             w.setMaterial(code);
         },
         [](const W& w) {
             for (const auto& m : kMaterialWords)
                 if (m.code == w.materialCode_)
                     return GUIString(m.word);
             return GUIString();
         }},
        {WP_DrawColor, 4, [](W& w, S v) { w.SetDrawColor(PT::toColor(v)); },
         [](const W& w) { return PT::fromColor(w.drawColor_); }},
        {WP_BackgroundColor, 4, [](W& w, S v) { w.backgroundColor_ = PT::toColor(v); },
         [](const W& w) { return PT::fromColor(w.backgroundColor_); }},
        {WP_Alpha, 1, [](W& w, S v) { w.SetAlpha(PT::toFloat(v)); },
         [](const W& w) { return PT::fromFloat(w.alpha_); }},
        {WP_Area, 5, [](W& w, S v) { w.SetArea(PT::toURect(v)); },
         [](const W& w) { return PT::fromURect(w.area_); }},
        {WP_MaxWidth, 2, [](W& w, S v) { w.maxWidth_ = PT::toInt(v); },
         [](const W& w) { return PT::fromInt(w.maxWidth_); }},
        {WP_MinWidth, 2, [](W& w, S v) { w.minWidth_ = PT::toInt(v); },
         [](const W& w) { return PT::fromInt(w.minWidth_); }},
        {WP_MaxHeight, 2, [](W& w, S v) { w.maxHeight_ = PT::toInt(v); },
         [](const W& w) { return PT::fromInt(w.maxHeight_); }},
        {WP_MinHeight, 2, [](W& w, S v) { w.minHeight_ = PT::toInt(v); },
         [](const W& w) { return PT::fromInt(w.minHeight_); }},
        {WP_VerticalAlignment, 6,
         [](W& w, S v) { w.SetVerticalAlignment(PT::toKeyword(v, PT::kVertWords, 3, 0)); },
         [](const W& w) {
             return GUIString(PT::kVertWords[w.vertAlign_ == 1 || w.vertAlign_ == 2 ? w.vertAlign_ : 0]);
         }},
        {WP_HorizontalAlignment, 7,
         [](W& w, S v) { w.SetHorizontalAlignment(PT::toKeyword(v, PT::kHorzWords, 3, 0)); },
         [](const W& w) {
             return GUIString(PT::kHorzWords[w.horzAlign_ == 1 || w.horzAlign_ == 2 ? w.horzAlign_ : 0]);
         }},
        {WP_AutoSize, 0, [](W& w, S v) { w.autoSize_ = PT::toBool(v); },
         [](const W& w) { return PT::fromBool(w.autoSize_); }},
        {WP_Rotate, 1, [](W& w, S v) { w.rotate_ = PT::toFloat(v); },
         [](const W& w) { return PT::fromFloat(w.rotate_); }},
        {WP_RotateY, 1, [](W& w, S v) { w.rotateY_ = PT::toFloat(v); },
         [](const W& w) { return PT::fromFloat(w.rotateY_); }},
        {WP_RotateX, 1, [](W& w, S v) { w.rotateX_ = PT::toFloat(v); },
         [](const W& w) { return PT::fromFloat(w.rotateX_); }},
        {WP_StretchType, 11,
         [](W& w, S v) { w.stretchType_ = PT::toKeyword(v, PT::kStretchWords, 4, w.stretchType_); },
         [](const W& w) {
             return w.stretchType_ >= 0 && w.stretchType_ <= 3 ? GUIString(PT::kStretchWords[w.stretchType_])
                                                               : GUIString();
         }},
        {WP_StretchOffset, 12, [](W& w, S v) { PT::toFloats(v, w.stretchOffset_, 4); },
         [](const W& w) { return PT::fromFloats(w.stretchOffset_, 4); }},
        {WP_Text, 3, [](W& w, S v) { w.SetText(v); }, [](const W& w) { return w.text_; }},
        {WP_Font, 9,
         [](W& w, S v) {
             GUIFont* f = GUIFontManager::Instance() ? GUIFontManager::Instance()->getFont(v) : nullptr;
             if (f)
                 w.SetFont(f);
             w.fontName_ = f ? f->getName() : v;
         },
         [](const W& w) { return w.fontName_; }},
        {WP_SoundName, 3, [](W& w, S v) { w.soundName_ = PT::toInt(v); },
         [](const W& w) { return PT::fromInt(w.soundName_); }},
        {WP_enableSilpOutOfBounds, 0, [](W& w, S v) { w.slipOutOfBounds_ = PT::toBool(v); },
         [](const W& w) { return PT::fromBool(w.slipOutOfBounds_); }},
    };
    return rows;
}

const std::vector<GUIPropertyRow<GUIWindow>>& GUIWindow::unlistedRows()
{
    using W = GUIWindow;
    using S = const GUIString&;
    static const std::vector<GUIPropertyRow<W>> rows = {
        {WP_X, -1,
         [](W& w, S v) { w.SetAreaImpl(UVector2(PT::toUDim(v), w.area_.min.y), w.area_.size(), true); },
         [](const W& w) { return PT::fromUDim(w.area_.min.x); }},
        {WP_Y, -1,
         [](W& w, S v) { w.SetAreaImpl(UVector2(w.area_.min.x, PT::toUDim(v)), w.area_.size(), true); },
         [](const W& w) { return PT::fromUDim(w.area_.min.y); }},
        {WP_Width, -1,
         [](W& w, S v) { w.SetAreaImpl(w.area_.min, UVector2(PT::toUDim(v), w.area_.size().y), true); },
         [](const W& w) { return PT::fromUDim(w.area_.size().x); }},
        {WP_Hight, -1,
         [](W& w, S v) { w.SetAreaImpl(w.area_.min, UVector2(w.area_.size().x, PT::toUDim(v)), true); },
         [](const W& w) { return PT::fromUDim(w.area_.size().y); }},
    };
    return rows;
}

bool GUIWindow::SetPropertyById(int32_t id, const GUIString& value)
{
    const auto* row = findPropertyRow(propertyRows(), id);
    if (!row)
        row = findPropertyRow(unlistedRows(), id);
    if (row)
        row->set(*this, value);
    return row != nullptr;
}

bool GUIWindow::GetProperty(const GUIString& name, GUIString& value) const
{
    const int32_t id = GUIWindowFactory::Instance().getPropertyEnum(name);
    const auto* row = findPropertyRow(propertyRows(), id);
    if (!row)
        row = findPropertyRow(unlistedRows(), id);
    if (row) {
        value = row->get(*this);
        return true;
    }
    auto it = userProperties_.find(name);
    if (it == userProperties_.end())
        return false;
    value = it->second;
    return true;
}

GUIString GUIWindow::GetPropertyString(const GUIString& name) const
{
    GUIString v;
    return GetProperty(name, v) ? v : GUIString("nil");
}

void GUIWindow::GetPropertyList(std::vector<GUIString>& list) const
{
    for (const auto& r : propertyRows())
        AddUniqueName(list, guiPropertyName(r.id));
    for (const auto& u : userProperties_)
        AddUniqueName(list, u.first);
}

bool GUIWindow::GetPropertyType(const GUIString& name, int32_t& code) const
{
    const auto* row = findPropertyRow(propertyRows(), GUIWindowFactory::Instance().getPropertyEnum(name));
    if (row)
        code = row->type;
    return row != nullptr;
}

const char* guiPropertyName(int32_t id)
{
    for (const auto& p : kPropertyNames)
        if (p.id == id)
            return p.name;
    return "";
}

} // namespace ZELK
