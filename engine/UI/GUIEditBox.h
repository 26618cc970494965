#pragma once

// Text entry: the edit box shows one line (masked for passwords, limited in length) and hands
// its text to a platform text input when touched; the text comes back through OnInputText.

#include <cstdint>
#include <memory>
#include <string>

#include "UI/GUIImage.h"
#include "UI/GUIWidgets.h"

namespace ZELK {

class GUIEditBox;

// The platform side of an edit box: takes the text, opens the input, hands typed text back.
class GUIEditBoxImpl
{
public:
    explicit GUIEditBoxImpl(GUIEditBox* owner) : owner_(owner) {}
    virtual ~GUIEditBoxImpl() = default;
    virtual void setInputMode(int32_t mode) { inputMode_ = mode; }
    virtual void setMaxLength(int32_t length) { maxLength_ = length; }
    virtual int32_t getMaxLength() const { return maxLength_; }
    virtual bool isEditing() const { return false; }
    // Stores the text and passes it to the owner's OnInputText with the reason.
    virtual void setText(const std::string& utf8, int32_t reason);
    virtual const std::string& getText() const { return text_; }
    virtual void openKeyboard() = 0;
    virtual void closeKeyboard() {}

protected:
    GUIEditBox* owner_;
    int32_t inputMode_ = 6;
    int32_t maxLength_ = -1;
    std::string text_;
};

// The desktop input: the modal prompt titled "Input" with room for 150 bytes; OK takes the text.
class EditBoxImplDesktop : public GUIEditBoxImpl
{
public:
    using GUIEditBoxImpl::GUIEditBoxImpl;
    void openKeyboard() override;
};

class GUIEditBox : public GUIPropertyKind<GUIEditBox, GUIStaticText>
{
public:
    GUIEditBox(const char* type, const GUIString& name);
    ~GUIEditBox() override;
    static const std::vector<GUIPropertyRow<GUIEditBox>>& propertyRows();
    void DrawSelf() override;
    void TouchDown(const Vector2& point, int64_t touchId) override;

    // Typed text: cut to the maximum length, stored, announced with "EditTextInput".
    void OnInputText(const GUIString& text, int32_t reason);
    void SetMaxLength(int32_t length);
    int32_t GetMaxLength() const { return maxTextLength_; }
    // The code-unit weights of the length limit: ideographs 2, printable ASCII 1, others 0.
    static int32_t WidthCount(const GUIString& text);
    GUIEditBoxImpl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<GUIEditBoxImpl> impl_;
    RenderImage backImage_;
    bool password_ = false;
    float textOffset_ = 0;
    int32_t maxTextLength_ = -1;
};

} // namespace ZELK
