#include "UI/GUIEditBox.h"

#include "UI/GUIPropertyText.h"
#include "UI/GUIRenderManager.h"
#include "UI/InputBoxEx.h"
#include "UI/UIEventNames.h"

namespace ZELK {

using namespace GUIWindowPropertyEnum;
namespace PT = GUIPropertyText;

namespace {
int32_t unitWeight(GUIString::utf16 u)
{
    if (u >= 0x4E00 && u <= 0x9FCC)
        return 2;
    if ((u >= 0x01 && u <= 0x08) || u == 0x0B || u == 0x0C || (u >= 0x0E && u <= 0x7E))
        return 1;
    return 0;
}
} // namespace

void GUIEditBoxImpl::setText(const std::string& utf8, int32_t reason)
{
    text_ = utf8;
    if (owner_)
        owner_->OnInputText(GUIString(utf8.c_str()), reason);
}

void EditBoxImplDesktop::openKeyboard()
{
    InputBoxEx::Request request;
    request.title = "Input";
    request.text = text_;
    request.resultSize = 150;
    if (InputBoxEx::run(request) == InputBoxEx::OK)
        setText(request.text, 0);
}

GUIEditBox::GUIEditBox(const char* type, const GUIString& name)
    : GUIPropertyKind(type, name), impl_(std::make_unique<EditBoxImplDesktop>(this))
{
    textVert_ = 1;
    clipChild_ = true;
    impl_->setInputMode(0);
}

GUIEditBox::~GUIEditBox() = default;

int32_t GUIEditBox::WidthCount(const GUIString& text)
{
    int32_t n = 0;
    for (GUIString::size_type i = 0; i < text.length(); ++i)
        n += unitWeight(text.units()[i]);
    return n;
}

void GUIEditBox::OnInputText(const GUIString& text, int32_t reason)
{
    GUIString kept;
    if (maxTextLength_ > 0 && WidthCount(text) > maxTextLength_) {
        int32_t sum = 0;
        for (GUIString::size_type i = 0; i < text.length(); ++i) {
            sum += unitWeight(text.units()[i]);
            if (sum > maxTextLength_)
                break;
            kept.append(text.units()[i]);
        }
    } else
        kept = text;
    SetText(kept);
    EditInputArgs args(this, reason);
    fireEvent(EVENT_EDIT_TEXT_INPUT, args);
}

void GUIEditBox::SetMaxLength(int32_t length)
{
    maxTextLength_ = length;
    impl_->setMaxLength(length);
}

void GUIEditBox::TouchDown(const Vector2& point, int64_t touchId)
{
    GUIWindow::TouchDown(point, touchId);
    impl_->setText(GetText().c_str(), 1);
    impl_->openKeyboard();
}

const std::vector<GUIPropertyRow<GUIEditBox>>& GUIEditBox::propertyRows()
{
    using W = GUIEditBox;
    using S = const GUIString&;
    static const std::vector<GUIPropertyRow<W>> rows = {
        {WP_EditBackImage, 8, [](W& w, S v) { w.backImage_.setImageName(v); },
         [](const W& w) { return w.backImage_.getImageName(); }},
        {WP_Password, 0,
         [](W& w, S v) {
             w.password_ = PT::toBool(v);
             w.needRedraw_ = true;
         },
         [](const W& w) { return PT::fromBool(w.password_); }},
        {WP_TextOffset, 1, [](W& w, S v) { w.textOffset_ = PT::toFloat(v); },
         [](const W& w) { return PT::fromFloat(w.textOffset_); }},
        {WP_MaxTextLength, 2, [](W& w, S v) { w.SetMaxLength(PT::toInt(v)); },
         [](const W& w) { return PT::fromInt(w.maxTextLength_); }},
    };
    return rows;
}

void GUIEditBox::DrawSelf()
{
    backImage_.draw(this, GetUnclippedOuterRect(), finalColour(Color(1, 1, 1, 1)));
    if (!password_) {
        drawText(textColor_);
        return;
    }
    GUIString masked; // one "*" per code unit
    for (GUIString::size_type i = 0; i < text_.length(); ++i)
        masked.append(GUIString::utf16('*'));
    drawText(textColor_, &masked);
}

} // namespace ZELK
