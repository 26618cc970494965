#include "UI/GUIWindow.h"

#include <algorithm>
#include <cmath>

#include "Log/Log.h"
#include "Render/Material.h"
#include "UI/GUIFont.h"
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

// Base properties with their type codes, in listing order.
struct BaseProperty
{
    WindowPropertyEnum id;
    int32_t type;
};
constexpr BaseProperty kBaseProperties[] = {{WP_WindowType, 3},
                                            {WP_WindowName, 3},
                                            {WP_Enabled, 0},
                                            {WP_Touchable, 0},
                                            {WP_Visible, 0},
                                            {WP_Level, 2},
                                            {WP_AlwaysOnTop, 0},
                                            {WP_ClipChild, 0},
                                            {WP_MultiClick, 0},
                                            {WP_MiddleLayoutChild, 0},
                                            {WP_EnableLongTouch, 0},
                                            {WP_Material, 13},
                                            {WP_DrawColor, 4},
                                            {WP_BackgroundColor, 4},
                                            {WP_Alpha, 1},
                                            {WP_Area, 5},
                                            {WP_MaxWidth, 2},
                                            {WP_MinWidth, 2},
                                            {WP_MaxHeight, 2},
                                            {WP_MinHeight, 2},
                                            {WP_VerticalAlignment, 6},
                                            {WP_HorizontalAlignment, 7},
                                            {WP_AutoSize, 0},
                                            {WP_Rotate, 1},
                                            {WP_RotateY, 1},
                                            {WP_RotateX, 1},
                                            {WP_StretchType, 11},
                                            {WP_StretchOffset, 12},
                                            {WP_Text, 3},
                                            {WP_Font, 9},
                                            {WP_SoundName, 3},
                                            {WP_enableSilpOutOfBounds, 0}};

const char* propertyName(int32_t id)
{
    for (const auto& p : kPropertyNames)
        if (p.id == id)
            return p.name;
    return "";
}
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

float GUIWindow::GetScreenX() const
{
    float origin = 0, width;
    if (parent_) {
        const GUIRect& r = parent_->GetUnclippedOuterRect();
        origin = r.left;
        width = r.width();
    } else
        width = GetReferenceSize().x;
    float x = float(guiRound(width * area_.min.x.scale)) + area_.min.x.offset + origin;
    if (horzAlign_ == GA_Centre)
        x += (width - pixelSize_.x) * 0.5f;
    else if (horzAlign_ == GA_Right)
        x += width - pixelSize_.x;
    return float(guiRound(x));
}

float GUIWindow::GetScreenY() const
{
    float origin = 0, height;
    if (parent_) {
        const GUIRect& r = parent_->GetUnclippedOuterRect();
        origin = r.top;
        height = r.height();
    } else
        height = GetReferenceSize().y;
    float y = float(guiRound(height * area_.min.y.scale)) + area_.min.y.offset + origin;
    if (vertAlign_ == GA_Centre)
        y += (height - pixelSize_.y) * 0.5f;
    else if (vertAlign_ == GA_Bottom)
        y += height - pixelSize_.y;
    return float(guiRound(y));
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

bool GUIWindow::SetPropertyById(int32_t id, const GUIString& value)
{
    switch (id) {
    case WP_WindowType:
    case WP_WindowName:
        name_ = value;
        return true;
    case WP_Material: {
        int32_t code = -1;
        for (const auto& w : kMaterialWords)
            if (value == w.word)
                code = w.code;
        setMaterial(code);
        return true;
    }
    case WP_DrawColor:
        SetDrawColor(PT::toColor(value));
        return true;
    case WP_Enabled:
        enabled_ = PT::toBool(value);
        return true;
    case WP_Area:
        SetArea(PT::toURect(value));
        return true;
    case WP_X:
        SetAreaImpl(UVector2(PT::toUDim(value), area_.min.y), area_.size(), true);
        return true;
    case WP_Y:
        SetAreaImpl(UVector2(area_.min.x, PT::toUDim(value)), area_.size(), true);
        return true;
    case WP_Width:
        SetAreaImpl(area_.min, UVector2(PT::toUDim(value), area_.size().y), true);
        return true;
    case WP_Hight:
        SetAreaImpl(area_.min, UVector2(area_.size().x, PT::toUDim(value)), true);
        return true;
    case WP_VerticalAlignment:
        SetVerticalAlignment(PT::toKeyword(value, PT::kVertWords, 3, 0));
        return true;
    case WP_HorizontalAlignment:
        SetHorizontalAlignment(PT::toKeyword(value, PT::kHorzWords, 3, 0));
        return true;
    case WP_Text:
        SetText(value);
        return true;
    case WP_Font: {
        GUIFont* f = GUIFontManager::Instance() ? GUIFontManager::Instance()->getFont(value) : nullptr;
        if (f) {
            SetFont(f);
            fontName_ = f->getName();
        } else
            fontName_ = value;
        return true;
    }
    case WP_Touchable:
        touchable_ = PT::toBool(value);
        return true;
    case WP_Visible:
        SetVisible(PT::toBool(value));
        return true;
    case WP_AutoSize:
        autoSize_ = PT::toBool(value);
        return true;
    case WP_Level:
        SetLevel(PT::toInt(value));
        return true;
    case WP_AlwaysOnTop:
        SetAlwaysOnTop(PT::toBool(value));
        return true;
    case WP_BackgroundColor:
        backgroundColor_ = PT::toColor(value);
        return true;
    case WP_Alpha:
        SetAlpha(PT::toFloat(value));
        return true;
    case WP_ClipChild:
        SetClipChild(PT::toBool(value));
        return true;
    case WP_Rotate:
        rotate_ = PT::toFloat(value);
        return true;
    case WP_RotateY:
        rotateY_ = PT::toFloat(value);
        return true;
    case WP_RotateX:
        rotateX_ = PT::toFloat(value);
        return true;
    case WP_MultiClick:
        multiClick_ = PT::toBool(value);
        return true;
    case WP_StretchType:
        stretchType_ = PT::toKeyword(value, PT::kStretchWords, 4, stretchType_);
        return true;
    case WP_StretchOffset:
        PT::toFloats(value, stretchOffset_, 4);
        return true;
    case WP_MiddleLayoutChild:
        middleLayoutChild_ = PT::toBool(value);
        LayoutMiddleChildren();
        return true;
    case WP_EnableLongTouch:
        enableLongTouch_ = PT::toBool(value);
        return true;
    case WP_MaxWidth:
        maxWidth_ = PT::toInt(value);
        return true;
    case WP_MinWidth:
        minWidth_ = PT::toInt(value);
        return true;
    case WP_MaxHeight:
        maxHeight_ = PT::toInt(value);
        return true;
    case WP_MinHeight:
        minHeight_ = PT::toInt(value);
        return true;
    case WP_SoundName:
        soundName_ = PT::toInt(value);
        return true;
    default:
        return false;
    }
}

bool GUIWindow::GetProperty(const GUIString& name, GUIString& value) const
{
    const int32_t id = GUIWindowFactory::Instance().getPropertyEnum(name);
    switch (id) {
    case WP_WindowType:
        value = type_;
        return true;
    case WP_WindowName:
        value = name_;
        return true;
    case WP_Material: {
        value = "";
        for (const auto& w : kMaterialWords)
            if (w.code == materialCode_) {
                value = w.word;
                break;
            }
        return true;
    }
    case WP_DrawColor:
        value = PT::fromColor(drawColor_);
        return true;
    case WP_Enabled:
        value = PT::fromBool(enabled_);
        return true;
    case WP_Area:
        value = PT::fromURect(area_);
        return true;
    case WP_X:
        value = PT::fromUDim(area_.min.x);
        return true;
    case WP_Y:
        value = PT::fromUDim(area_.min.y);
        return true;
    case WP_Width:
        value = PT::fromUDim(area_.size().x);
        return true;
    case WP_Hight:
        value = PT::fromUDim(area_.size().y);
        return true;
    case WP_VerticalAlignment:
        value = PT::kVertWords[vertAlign_ == 1 || vertAlign_ == 2 ? vertAlign_ : 0];
        return true;
    case WP_HorizontalAlignment:
        value = PT::kHorzWords[horzAlign_ == 1 || horzAlign_ == 2 ? horzAlign_ : 0];
        return true;
    case WP_Text:
        value = text_;
        return true;
    case WP_Font:
        value = fontName_;
        return true;
    case WP_Touchable:
        value = PT::fromBool(touchable_);
        return true;
    case WP_Visible:
        value = PT::fromBool(visible_);
        return true;
    case WP_AutoSize:
        value = PT::fromBool(autoSize_);
        return true;
    case WP_Level:
        value = PT::fromInt(level_);
        return true;
    case WP_AlwaysOnTop:
        value = PT::fromBool(alwaysOnTop_);
        return true;
    case WP_BackgroundColor:
        value = PT::fromColor(backgroundColor_);
        return true;
    case WP_Alpha:
        value = PT::fromFloat(alpha_);
        return true;
    case WP_ClipChild:
        value = PT::fromBool(clipChild_);
        return true;
    case WP_Rotate:
        value = PT::fromFloat(rotate_);
        return true;
    case WP_RotateY:
        value = PT::fromFloat(rotateY_);
        return true;
    case WP_RotateX:
        value = PT::fromFloat(rotateX_);
        return true;
    case WP_MultiClick:
        value = PT::fromBool(multiClick_);
        return true;
    case WP_StretchType:
        if (stretchType_ >= 0 && stretchType_ <= 3)
            value = PT::kStretchWords[stretchType_];
        return true;
    case WP_StretchOffset:
        value = PT::fromFloats(stretchOffset_, 4);
        return true;
    case WP_MiddleLayoutChild:
        value = PT::fromBool(middleLayoutChild_);
        return true;
    case WP_EnableLongTouch:
        value = PT::fromBool(enableLongTouch_);
        return true;
    case WP_MaxWidth:
        value = PT::fromInt(maxWidth_);
        return true;
    case WP_MinWidth:
        value = PT::fromInt(minWidth_);
        return true;
    case WP_MaxHeight:
        value = PT::fromInt(maxHeight_);
        return true;
    case WP_MinHeight:
        value = PT::fromInt(minHeight_);
        return true;
    case WP_SoundName:
        value = PT::fromInt(soundName_);
        return true;
    default:
        break;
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
    for (const auto& p : kBaseProperties)
        AddUniqueName(list, propertyName(p.id));
    for (const auto& u : userProperties_)
        AddUniqueName(list, u.first);
}

bool GUIWindow::GetPropertyType(const GUIString& name, int32_t& code) const
{
    const int32_t id = GUIWindowFactory::Instance().getPropertyEnum(name);
    for (const auto& p : kBaseProperties)
        if (p.id == id) {
            code = p.type;
            return true;
        }
    return false;
}

} // namespace ZELK
