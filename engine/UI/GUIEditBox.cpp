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
    : GUIStaticText(type, name), impl_(std::make_unique<EditBoxImplDesktop>(this))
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

bool GUIEditBox::SetPropertyById(int32_t id, const GUIString& value)
{
    switch (id) {
    case WP_EditBackImage:
        backImage_.setImageName(value);
        return true;
    case WP_Password:
        password_ = PT::toBool(value);
        needRedraw_ = true;
        return true;
    case WP_TextOffset:
        textOffset_ = PT::toFloat(value);
        return true;
    case WP_MaxTextLength:
        SetMaxLength(PT::toInt(value));
        return true;
    default:
        return GUIStaticText::SetPropertyById(id, value);
    }
}

bool GUIEditBox::GetProperty(const GUIString& name, GUIString& value) const
{
    if (GUIStaticText::GetProperty(name, value))
        return true;
    switch (GUIWindowFactory::Instance().getPropertyEnum(name)) {
    case WP_EditBackImage:
        value = backImage_.getImageName();
        return true;
    case WP_Password:
        value = PT::fromBool(password_);
        return true;
    case WP_TextOffset:
        value = PT::fromFloat(textOffset_);
        return true;
    case WP_MaxTextLength:
        value = PT::fromInt(maxTextLength_);
        return true;
    default:
        return false;
    }
}

void GUIEditBox::GetPropertyList(std::vector<GUIString>& list) const
{
    GUIStaticText::GetPropertyList(list);
    for (const char* n : {"EditBackImage", "Password", "TextOffset", "MaxTextLength"})
        AddUniqueName(list, n);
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
