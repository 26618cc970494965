#pragma once

// The widget kinds built so far and the table the window factory registers them from.

#include <cstdint>

#include "UI/GUIImage.h"
#include "UI/GUIWindow.h"
#include "UI/GUIWindowFactory.h"

namespace ZELK {

// A window that shows text: colour, alignment in its rectangle, wrapping.
class GUIStaticText : public GUIWindow
{
public:
    using GUIWindow::GUIWindow;
    bool SetPropertyById(int32_t id, const GUIString& value) override;
    bool GetProperty(const GUIString& name, GUIString& value) const override;
    void GetPropertyList(std::vector<GUIString>& list) const override;
    void DrawSelf() override;

protected:
    void drawText(const Color& colour);
    int32_t textHorz_ = 0, textVert_ = 0;
    bool wordWrap_ = false;
};

// A window that shows an image-set image.
class GUIStaticImage : public GUIStaticText
{
public:
    using GUIStaticText::GUIStaticText;
    bool SetPropertyById(int32_t id, const GUIString& value) override;
    bool GetProperty(const GUIString& name, GUIString& value) const override;
    void GetPropertyList(std::vector<GUIString>& list) const override;
    void DrawSelf() override;

private:
    RenderImage image_;
};

// A button: its normal or pushed image, centred text, "ButtonClick" when released over it.
class GUIButton : public GUIStaticText
{
public:
    GUIButton(const char* type, const GUIString& name);
    bool SetPropertyById(int32_t id, const GUIString& value) override;
    bool GetProperty(const GUIString& name, GUIString& value) const override;
    void GetPropertyList(std::vector<GUIString>& list) const override;
    void DrawSelf() override;
    void TouchDown(const Vector2& point, int64_t touchId) override;
    void TouchUp(const Vector2& point, int64_t touchId) override;
    bool isPushed() const { return pushed_; }

private:
    RenderImage normal_, pushed_image_;
    Color btnTextColor_{1, 1, 1, 1};
    bool pushed_ = false;
};

// A pane that clips its children and moves them by its scroll offset in pixels.
class GUIScrollablePane : public GUIWindow
{
public:
    GUIScrollablePane(const char* type, const GUIString& name);
    void setScrollOffset(const Vector2& offset);
    const Vector2& getScrollOffset() const { return offset_; }
    void onDragging(Touch* touch) override;

private:
    Vector2 offset_{0, 0};
    std::vector<UVector2> basePositions_;
};

// A horizontal slider: the value 0..1 ("Progress") follows touches along its width; fires
// "ScrollMoveChange" with the new value.
class GUISlider : public GUIWindow
{
public:
    using GUIWindow::GUIWindow;
    bool SetPropertyById(int32_t id, const GUIString& value) override;
    bool GetProperty(const GUIString& name, GUIString& value) const override;
    void GetPropertyList(std::vector<GUIString>& list) const override;
    void DrawSelf() override;
    void TouchDown(const Vector2& point, int64_t touchId) override;
    void TouchMove(const Vector2& point, int64_t touchId) override;
    void setValue(float v);
    float getValue() const { return value_; }

private:
    void followPoint(const Vector2& point);
    float value_ = 0;
    RenderImage back_, thumb_;
};

struct WindowKind
{
    const char* type;
    uint32_t id;
    GUIWindowFactory::Creator creator;
};

extern const WindowKind kWindowKinds[];
extern const size_t kWindowKindCount;

} // namespace ZELK
