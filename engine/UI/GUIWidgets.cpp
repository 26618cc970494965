#include "UI/GUIWidgets.h"

#include <algorithm>
#include <cstring>

#include "UI/GUIEditBox.h"
#include "UI/GUIFont.h"
#include "UI/GUIListBox.h"
#include "UI/GUIPropertyText.h"
#include "UI/GUIRenderManager.h"
#include "UI/GUIRenderText.h"
#include "UI/Touch.h"
#include "UI/UIEventNames.h"

namespace ZELK {

using namespace GUIWindowPropertyEnum;
namespace PT = GUIPropertyText;

const WindowKind kWindowKinds[] = {
    {"DefaultWindow", 1, GUIWindowFactory::creatorOf<GUIWindow>()},
    {"StaticImage", 2, GUIWindowFactory::creatorOf<GUIStaticImage>()},
    {"StaticText", 3, GUIWindowFactory::creatorOf<GUIStaticText>()},
    {"Button", 4, GUIWindowFactory::creatorOf<GUIButton>()},
    {"Edit", 5, GUIWindowFactory::creatorOf<GUIEditBox>()},
    {"CheckBox", 6, GUIWindowFactory::creatorOf<GUICheckBox>()},
    {"RadioButton", 7, GUIWindowFactory::creatorOf<GUIRadioButton>()},
    {"ProgressBar", 8, GUIWindowFactory::creatorOf<GUIProgressBar>()},
    {"Slider", 9, GUIWindowFactory::creatorOf<GUISlider>()},
    {"List", 12, GUIWindowFactory::creatorOf<GUIListBox>()},
    {"Layout", 13, GUIWindowFactory::creatorOf<GUILayout>()},
    {"Cell", 26, GUIWindowFactory::creatorOf<GUICell>()},
    {"ScrollablePane", 23, GUIWindowFactory::creatorOf<GUIScrollablePane>()},
    {"MutualNonoverlappingGroup", 30, GUIWindowFactory::creatorOf<GUIMutualNonoverlappingGroup>()},
    {"ListHorizontal", 28, GUIWindowFactory::creatorOf<GUIListHorizontalBox>()},
};
const size_t kWindowKindCount = sizeof(kWindowKinds) / sizeof(kWindowKinds[0]);

// --- Static text ---------------------------------------------------------------------------------

const std::vector<GUIPropertyRow<GUIStaticText>>& GUIStaticText::propertyRows()
{
    using W = GUIStaticText;
    using S = const GUIString&;
    static const std::vector<GUIPropertyRow<W>> rows = {
        {WP_TextColor, 4,
         [](W& w, S v) {
             w.textColor_ = PT::toColor(v);
             w.needRedraw_ = true;
         },
         [](const W& w) { return PT::fromColor(w.textColor_); }},
        {WP_TextHorzAlignment, 7, [](W& w, S v) { w.textHorz_ = PT::toKeyword(v, PT::kHorzWords, 3, 0); },
         [](const W& w) { return GUIString(PT::kHorzWords[w.textHorz_]); }},
        {WP_TextVertAlignment, 6, [](W& w, S v) { w.textVert_ = PT::toKeyword(v, PT::kVertWords, 3, 0); },
         [](const W& w) { return GUIString(PT::kVertWords[w.textVert_]); }},
        {WP_TextWordWrap, 0, [](W& w, S v) { w.wordWrap_ = PT::toBool(v); },
         [](const W& w) { return PT::fromBool(w.wordWrap_); }},
    };
    return rows;
}

void GUIStaticText::drawText(const Color& colour, const GUIString* shown)
{
    GUIFont* font = GetFont();
    GUIRenderManager* rm = GUIRenderManager::Instance();
    const GUIString& text = shown ? *shown : text_;
    if (!font || !rm || !text.length())
        return;
    const auto quads = GUIRenderText::build(*font, text, GetUnclippedOuterRect(), textHorz_, textVert_,
                                            wordWrap_, finalColour(colour));
    Texture* atlas = font->getTexture();
    Material* material = rm->GetMaterial(GMT_Font);
    const Color white[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    for (const FontBuffer& q : quads) {
        const GUIRect& r = q.rect;
        const Vector3 corners[4] = {
            {r.left, r.top, 0}, {r.right, r.bottom, 0}, {r.left, r.bottom, 0}, {r.right, r.top, 0}};
        const Color colours[4] = {q.colour, q.colour, q.colour, q.colour};
        rm->AddQuad(corners, q.uv, colours, white, atlas, nullptr, material);
    }
}

void GUIStaticText::DrawSelf()
{
    drawText(textColor_);
}

// --- Static image --------------------------------------------------------------------------------

const std::vector<GUIPropertyRow<GUIStaticImage>>& GUIStaticImage::propertyRows()
{
    using W = GUIStaticImage;
    static const std::vector<GUIPropertyRow<W>> rows = {
        {WP_ImageName, 8, [](W& w, const GUIString& v) { w.SetImage(v); },
         [](const W& w) { return w.GetImage(); }},
    };
    return rows;
}

void GUIStaticImage::DrawSelf()
{
    image_.draw(this, GetUnclippedOuterRect(), finalColour(Color(1, 1, 1, 1)));
    GUIStaticText::DrawSelf();
}

// --- Button --------------------------------------------------------------------------------------

GUIButton::GUIButton(const char* type, const GUIString& name) : GUIPropertyKind(type, name)
{
    textHorz_ = textVert_ = 1;
}

const std::vector<GUIPropertyRow<GUIButton>>& GUIButton::propertyRows()
{
    using W = GUIButton;
    using S = const GUIString&;
    static const std::vector<GUIPropertyRow<W>> rows = {
        {WP_NormalImage, 8, [](W& w, S v) { w.normal_.setImageName(v); },
         [](const W& w) { return w.normal_.getImageName(); }},
        {WP_PushedImage, 8, [](W& w, S v) { w.pushed_image_.setImageName(v); },
         [](const W& w) { return w.pushed_image_.getImageName(); }},
        {WP_BtnTextColor, 4, [](W& w, S v) { w.btnTextColor_ = PT::toColor(v); },
         [](const W& w) { return PT::fromColor(w.btnTextColor_); }},
    };
    return rows;
}

void GUIButton::DrawSelf()
{
    const RenderImage& img = pushed_ && pushed_image_.getImageName().length() ? pushed_image_ : normal_;
    img.draw(this, GetUnclippedOuterRect(), finalColour(Color(1, 1, 1, 1)));
    drawText(btnTextColor_);
}

void GUIButton::TouchDown(const Vector2& point, int64_t touchId)
{
    pushed_ = true;
    GUIWindow::TouchDown(point, touchId);
}

void GUIButton::TouchUp(const Vector2& point, int64_t touchId)
{
    const bool wasPushed = pushed_;
    pushed_ = false;
    GUIWindow::TouchUp(point, touchId);
    if (wasPushed && IsHit(point)) {
        MouseEventArgs args(this, touchId, point);
        fireEvent(EVENT_BUTTON_CLICK, args);
    }
}

// --- Scrollable pane -----------------------------------------------------------------------------

GUIScrollablePane::GUIScrollablePane(const char* type, const GUIString& name) : GUIWindow(type, name)
{
    clipChild_ = true;
}

void GUIScrollablePane::setScrollOffset(const Vector2& offset)
{
    const Vector2 delta(offset.x - offset_.x, offset.y - offset_.y);
    offset_ = offset;
    for (GUIWindow* c : children()) {
        UVector2 pos = c->GetArea().min;
        pos.x.offset -= delta.x;
        pos.y.offset -= delta.y;
        c->SetPosition(pos);
    }
    ScrollEventArgs args(offset_.y);
    fireEvent(EVENT_SCROLL_MOVE_CHANGE, args);
}

void GUIScrollablePane::onDragging(Touch* touch)
{
    GUIWindow::onDragging(touch);
    if (touch) {
        const Vector2 d(touch->getTouchPoint().x - touch->getPrevPoint().x,
                        touch->getTouchPoint().y - touch->getPrevPoint().y);
        setScrollOffset(Vector2(offset_.x - d.x, offset_.y - d.y));
    }
}

// --- Slider --------------------------------------------------------------------------------------

const std::vector<GUIPropertyRow<GUISlider>>& GUISlider::propertyRows()
{
    using W = GUISlider;
    using S = const GUIString&;
    static const std::vector<GUIPropertyRow<W>> rows = {
        {WP_Progress, 1, [](W& w, S v) { w.setValue(PT::toFloat(v)); },
         [](const W& w) { return PT::fromFloat(w.value_); }},
        {WP_ProgressBackImage, 8, [](W& w, S v) { w.back_.setImageName(v); },
         [](const W& w) { return w.back_.getImageName(); }},
        {WP_ProgressImage, 8, [](W& w, S v) { w.thumb_.setImageName(v); },
         [](const W& w) { return w.thumb_.getImageName(); }},
    };
    return rows;
}

void GUISlider::setValue(float v)
{
    v = std::min(1.0f, std::max(0.0f, v));
    if (v == value_)
        return;
    value_ = v;
    needRedraw_ = true;
    ScrollEventArgs args(value_);
    fireEvent(EVENT_SCROLL_MOVE_CHANGE, args);
}

void GUISlider::followPoint(const Vector2& point)
{
    const GUIRect& r = GetUnclippedOuterRect();
    // The ends of the track are within reach: at or past the left edge gives 0, the right gives 1.
    setValue(r.width() > 0 ? (point.x - r.left) / r.width() : 0.0f);
}

void GUISlider::TouchDown(const Vector2& point, int64_t touchId)
{
    followPoint(point);
    GUIWindow::TouchDown(point, touchId);
}

void GUISlider::TouchMove(const Vector2& point, int64_t touchId)
{
    followPoint(point);
    GUIWindow::TouchMove(point, touchId);
}

void GUISlider::DrawSelf()
{
    const GUIRect& r = GetUnclippedOuterRect();
    back_.draw(this, r, finalColour(Color(1, 1, 1, 1)));
    GUIRect filled(r.left, r.top, r.left + r.width() * value_, r.bottom);
    if (filled.width() > 0)
        thumb_.draw(this, filled, finalColour(Color(1, 1, 1, 1)));
}

// --- Check box -----------------------------------------------------------------------------------

void GUICheckBox::SetChecked(bool on)
{
    if (on == checked_)
        return;
    checked_ = pushed_ = on;
    needRedraw_ = true;
    WindowEventArgs args(this);
    fireEvent(EVENT_CHECK_STATE_CHANGED, args);
}

void GUICheckBox::SetCheckedNoEvent(bool on)
{
    checked_ = pushed_ = on;
    needRedraw_ = true;
}

void GUICheckBox::TouchDown(const Vector2& point, int64_t touchId)
{
    GUIWindow::TouchDown(point, touchId);
}

void GUICheckBox::TouchUp(const Vector2& point, int64_t touchId)
{
    GUIWindow::TouchUp(point, touchId);
    SetChecked(!checked_);
}

// --- Radio button --------------------------------------------------------------------------------

const std::vector<GUIPropertyRow<GUIRadioButton>>& GUIRadioButton::propertyRows()
{
    using W = GUIRadioButton;
    // Layouts carry the group number: it is kept, so their buttons form their groups.
    static const std::vector<GUIPropertyRow<W>> rows = {
        {WP_RadioGroup, 2, [](W& w, const GUIString& v) { w.SetGroupID(PT::toInt(v)); },
         [](const W& w) { return PT::fromInt(w.groupId_); }},
    };
    return rows;
}

void GUIRadioButton::SetSelected(bool on)
{
    if (on == selected_)
        return;
    selected_ = pushed_ = on;
    needRedraw_ = true;
    if (on)
        unselectGroup();
    WindowEventArgs args(this);
    fireEvent(EVENT_RADIO_STATE_CHANGED, args);
}

void GUIRadioButton::SetGroupID(int32_t id)
{
    if (id == groupId_)
        return;
    groupId_ = id;
    if (selected_)
        unselectGroup();
}

void GUIRadioButton::unselectGroup()
{
    GUIWindow* parent = GetParent();
    if (!parent)
        return;
    for (GUIWindow* c : std::vector<GUIWindow*>(parent->children())) {
        if (c == this || std::strcmp(c->GetType(), GetType()) != 0)
            continue;
        auto* other = static_cast<GUIRadioButton*>(c);
        if (other->selected_ && other->groupId_ == groupId_)
            other->SetSelected(false);
    }
}

void GUIRadioButton::TouchDown(const Vector2& point, int64_t touchId)
{
    GUIWindow::TouchDown(point, touchId);
}

void GUIRadioButton::TouchUp(const Vector2& point, int64_t touchId)
{
    SetSelected(true);
    MouseEventArgs args(this, touchId, point);
    fireEvent(EVENT_WINDOW_TOUCH_UP, args);
}

// --- Progress bar --------------------------------------------------------------------------------

const std::vector<GUIPropertyRow<GUIProgressBar>>& GUIProgressBar::propertyRows()
{
    using W = GUIProgressBar;
    using S = const GUIString&;
    static const std::vector<GUIPropertyRow<W>> rows = {
        {WP_Progress, 1,
         [](W& w, S v) {
             w.progress_ = std::min(1.0f, std::max(0.0f, PT::toFloat(v)));
             w.needRedraw_ = true;
         },
         [](const W& w) { return PT::fromFloat(w.progress_); }},
        {WP_ProgressBackImage, 8, [](W& w, S v) { w.back_.setImageName(v); },
         [](const W& w) { return w.back_.getImageName(); }},
        {WP_ProgressImage, 8, [](W& w, S v) { w.bar_.setImageName(v); },
         [](const W& w) { return w.bar_.getImageName(); }},
    };
    return rows;
}

void GUIProgressBar::DrawSelf()
{
    const GUIRect& r = GetUnclippedOuterRect();
    back_.draw(this, r, finalColour(Color(1, 1, 1, 1)));
    GUIRenderManager* rm = GUIRenderManager::Instance();
    if (!rm || progress_ <= 0)
        return;
    // The bar keeps its full geometry and is cut by the clip rectangle at its progress.
    const bool hadClip = rm->IsClipEnabled();
    const GUIRect saved = rm->GetClipRect();
    GUIRect reveal(r.left, r.top, r.left + r.width() * progress_, r.bottom);
    if (hadClip)
        reveal = reveal.intersect(saved);
    rm->SetClipRect(reveal);
    bar_.draw(this, r, finalColour(Color(1, 1, 1, 1)));
    if (hadClip)
        rm->SetClipRect(saved);
    else
        rm->ClearClipRect();
}

// --- Cell ----------------------------------------------------------------------------------------

void GUICell::DrawSelf()
{
    const float x = GetScreenX(), y = GetScreenY();
    for (const ImageBuffer& q : vertexData_)
        if (q.texture)
            DrawQuad(GUIRect(q.rect.left + x, q.rect.top + y, q.rect.right + x, q.rect.bottom + y), q.texture,
                     q.uv, q.colour);
}

// --- Mutually non-overlapping group ---------------------------------------------------------------

void GUIMutualNonoverlappingGroup::Render()
{
    renderLevel(drawList());
}

void GUIMutualNonoverlappingGroup::renderLevel(const std::vector<GUIWindow*>& windows)
{
    for (GUIWindow* w : windows)
        if (w->IsVisible())
            w->DrawOwn();
    for (size_t i = 0;; ++i) {
        std::vector<GUIWindow*> next;
        for (GUIWindow* w : windows)
            if (w->IsVisible() && w->GetDrawlistCount() > i)
                next.push_back(w->GetChildByIndexInDrawlist(i));
        if (next.empty())
            break;
        renderLevel(next);
    }
    for (GUIWindow* w : windows)
        if (w->IsVisible())
            w->EndOwnDraw();
}

} // namespace ZELK
