#include "UI/GUIWidgets.h"

#include <algorithm>
#include <cstring>

#include "UI/GUIEditBox.h"
#include "UI/GUIFont.h"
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
    {"Layout", 13, GUIWindowFactory::creatorOf<GUIWindow>()},
    {"ScrollablePane", 23, GUIWindowFactory::creatorOf<GUIScrollablePane>()},
};
const size_t kWindowKindCount = sizeof(kWindowKinds) / sizeof(kWindowKinds[0]);

namespace {
void listNames(std::vector<GUIString>& list, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        GUIWindow::AddUniqueName(list, n);
}
} // namespace

// --- Static text ---------------------------------------------------------------------------------

bool GUIStaticText::SetPropertyById(int32_t id, const GUIString& value)
{
    switch (id) {
    case WP_TextColor:
        textColor_ = PT::toColor(value);
        needRedraw_ = true;
        return true;
    case WP_TextHorzAlignment:
        textHorz_ = PT::toKeyword(value, PT::kHorzWords, 3, 0);
        return true;
    case WP_TextVertAlignment:
        textVert_ = PT::toKeyword(value, PT::kVertWords, 3, 0);
        return true;
    case WP_TextWordWrap:
        wordWrap_ = PT::toBool(value);
        return true;
    default:
        return GUIWindow::SetPropertyById(id, value);
    }
}

bool GUIStaticText::GetProperty(const GUIString& name, GUIString& value) const
{
    if (GUIWindow::GetProperty(name, value))
        return true;
    switch (GUIWindowFactory::Instance().getPropertyEnum(name)) {
    case WP_TextColor:
        value = PT::fromColor(textColor_);
        return true;
    case WP_TextHorzAlignment:
        value = PT::kHorzWords[textHorz_];
        return true;
    case WP_TextVertAlignment:
        value = PT::kVertWords[textVert_];
        return true;
    case WP_TextWordWrap:
        value = PT::fromBool(wordWrap_);
        return true;
    default:
        return false;
    }
}

void GUIStaticText::GetPropertyList(std::vector<GUIString>& list) const
{
    GUIWindow::GetPropertyList(list);
    listNames(list, {"TextColor", "TextHorzAlignment", "TextVertAlignment", "TextWordWrap"});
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

bool GUIStaticImage::SetPropertyById(int32_t id, const GUIString& value)
{
    if (id == WP_ImageName) {
        image_.setImageName(value);
        needRedraw_ = true;
        return true;
    }
    return GUIStaticText::SetPropertyById(id, value);
}

bool GUIStaticImage::GetProperty(const GUIString& name, GUIString& value) const
{
    if (GUIStaticText::GetProperty(name, value))
        return true;
    if (name == "ImageName") {
        value = image_.getImageName();
        return true;
    }
    return false;
}

void GUIStaticImage::GetPropertyList(std::vector<GUIString>& list) const
{
    GUIStaticText::GetPropertyList(list);
    listNames(list, {"ImageName"});
}

void GUIStaticImage::DrawSelf()
{
    image_.draw(this, GetUnclippedOuterRect(), finalColour(Color(1, 1, 1, 1)));
    GUIStaticText::DrawSelf();
}

// --- Button --------------------------------------------------------------------------------------

GUIButton::GUIButton(const char* type, const GUIString& name) : GUIStaticText(type, name)
{
    textHorz_ = textVert_ = 1;
}

bool GUIButton::SetPropertyById(int32_t id, const GUIString& value)
{
    switch (id) {
    case WP_NormalImage:
        normal_.setImageName(value);
        return true;
    case WP_PushedImage:
        pushed_image_.setImageName(value);
        return true;
    case WP_BtnTextColor:
        btnTextColor_ = PT::toColor(value);
        return true;
    default:
        return GUIStaticText::SetPropertyById(id, value);
    }
}

bool GUIButton::GetProperty(const GUIString& name, GUIString& value) const
{
    if (GUIStaticText::GetProperty(name, value))
        return true;
    switch (GUIWindowFactory::Instance().getPropertyEnum(name)) {
    case WP_NormalImage:
        value = normal_.getImageName();
        return true;
    case WP_PushedImage:
        value = pushed_image_.getImageName();
        return true;
    case WP_BtnTextColor:
        value = PT::fromColor(btnTextColor_);
        return true;
    default:
        return false;
    }
}

void GUIButton::GetPropertyList(std::vector<GUIString>& list) const
{
    GUIStaticText::GetPropertyList(list);
    listNames(list, {"NormalImage", "PushedImage", "BtnTextColor"});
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

bool GUISlider::SetPropertyById(int32_t id, const GUIString& value)
{
    switch (id) {
    case WP_Progress:
        setValue(PT::toFloat(value));
        return true;
    case WP_ProgressBackImage:
        back_.setImageName(value);
        return true;
    case WP_ProgressImage:
        thumb_.setImageName(value);
        return true;
    default:
        return GUIWindow::SetPropertyById(id, value);
    }
}

bool GUISlider::GetProperty(const GUIString& name, GUIString& value) const
{
    if (GUIWindow::GetProperty(name, value))
        return true;
    switch (GUIWindowFactory::Instance().getPropertyEnum(name)) {
    case WP_Progress:
        value = PT::fromFloat(value_);
        return true;
    case WP_ProgressBackImage:
        value = back_.getImageName();
        return true;
    case WP_ProgressImage:
        value = thumb_.getImageName();
        return true;
    default:
        return false;
    }
}

void GUISlider::GetPropertyList(std::vector<GUIString>& list) const
{
    GUIWindow::GetPropertyList(list);
    listNames(list, {"Progress", "ProgressBackImage", "ProgressImage"});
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

bool GUIRadioButton::SetPropertyById(int32_t id, const GUIString& value)
{
    if (id == GUIWindowPropertyEnum::WP_RadioGroup) {
        // Layouts carry the group number: it is kept, so their buttons form their groups.
        SetGroupID(GUIPropertyText::toInt(value));
        return true;
    }
    return GUIButton::SetPropertyById(id, value);
}

bool GUIRadioButton::GetProperty(const GUIString& name, GUIString& value) const
{
    if (GUIButton::GetProperty(name, value))
        return true;
    if (name == "RadioGroup") {
        value = GUIPropertyText::fromInt(groupId_);
        return true;
    }
    return false;
}

void GUIRadioButton::GetPropertyList(std::vector<GUIString>& list) const
{
    GUIButton::GetPropertyList(list);
    AddUniqueName(list, "RadioGroup");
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

bool GUIProgressBar::SetPropertyById(int32_t id, const GUIString& value)
{
    switch (id) {
    case WP_Progress:
        progress_ = std::min(1.0f, std::max(0.0f, PT::toFloat(value)));
        needRedraw_ = true;
        return true;
    case WP_ProgressBackImage:
        back_.setImageName(value);
        return true;
    case WP_ProgressImage:
        bar_.setImageName(value);
        return true;
    default:
        return GUIWindow::SetPropertyById(id, value);
    }
}

bool GUIProgressBar::GetProperty(const GUIString& name, GUIString& value) const
{
    if (GUIWindow::GetProperty(name, value))
        return true;
    switch (GUIWindowFactory::Instance().getPropertyEnum(name)) {
    case WP_Progress:
        value = PT::fromFloat(progress_);
        return true;
    case WP_ProgressBackImage:
        value = back_.getImageName();
        return true;
    case WP_ProgressImage:
        value = bar_.getImageName();
        return true;
    default:
        return false;
    }
}

void GUIProgressBar::GetPropertyList(std::vector<GUIString>& list) const
{
    GUIWindow::GetPropertyList(list);
    listNames(list, {"Progress", "ProgressBackImage", "ProgressImage"});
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

} // namespace ZELK
