#pragma once

// The widget kinds built so far and the table the window factory registers them from.

#include <cstdint>

#include "UI/GUIImage.h"
#include "UI/GUIPropertyTable.h"
#include "UI/GUIWindow.h"
#include "UI/GUIWindowFactory.h"

namespace ZELK {

// A window that shows text: colour, alignment in its rectangle, wrapping.
class GUIStaticText : public GUIPropertyKind<GUIStaticText, GUIWindow>
{
public:
    using GUIPropertyKind::GUIPropertyKind;
    static const std::vector<GUIPropertyRow<GUIStaticText>>& propertyRows();
    void DrawSelf() override;

protected:
    // The window text, or `shown` in its place.
    void drawText(const Color& colour, const GUIString* shown = nullptr);
    int32_t textHorz_ = 0, textVert_ = 0;
    bool wordWrap_ = false;
};

// A window that shows an image-set image.
class GUIStaticImage : public GUIPropertyKind<GUIStaticImage, GUIStaticText>
{
public:
    using GUIPropertyKind::GUIPropertyKind;
    static const std::vector<GUIPropertyRow<GUIStaticImage>>& propertyRows();
    void SetImage(const GUIString& reference)
    {
        image_.setImageName(reference);
        needRedraw_ = true;
    }
    const GUIString& GetImage() const { return image_.getImageName(); }
    void DrawSelf() override;

private:
    RenderImage image_;
};

// A button: its normal or pushed image, centred text, "ButtonClick" when released over it.
class GUIButton : public GUIPropertyKind<GUIButton, GUIStaticText>
{
public:
    GUIButton(const char* type, const GUIString& name);
    static const std::vector<GUIPropertyRow<GUIButton>>& propertyRows();
    void DrawSelf() override;
    void TouchDown(const Vector2& point, int64_t touchId) override;
    void TouchUp(const Vector2& point, int64_t touchId) override;
    bool isPushed() const { return pushed_; }

protected:
    bool pushed_ = false;

private:
    RenderImage normal_, pushed_image_;
    Color btnTextColor_{1, 1, 1, 1};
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
class GUISlider : public GUIPropertyKind<GUISlider, GUIWindow>
{
public:
    using GUIPropertyKind::GUIPropertyKind;
    static const std::vector<GUIPropertyRow<GUISlider>>& propertyRows();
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

// A button that toggles its tick on every touch-up ("CheckStateChanged").
class GUICheckBox : public GUIButton
{
public:
    using GUIButton::GUIButton;
    void SetChecked(bool on);
    void SetCheckedNoEvent(bool on);
    bool GetChecked() const { return checked_; }
    void TouchDown(const Vector2& point, int64_t touchId) override;
    void TouchUp(const Vector2& point, int64_t touchId) override;

private:
    bool checked_ = false;
};

// A button selected by a touch that unselects the sibling radio buttons of its group.
class GUIRadioButton : public GUIPropertyKind<GUIRadioButton, GUIButton>
{
public:
    using GUIPropertyKind::GUIPropertyKind;
    static const std::vector<GUIPropertyRow<GUIRadioButton>>& propertyRows();
    void SetSelected(bool on);
    bool IsSelected() const { return selected_; }
    void SetGroupID(int32_t id);
    int32_t GetGroupID() const { return groupId_; }
    void TouchDown(const Vector2& point, int64_t touchId) override;
    void TouchUp(const Vector2& point, int64_t touchId) override;

private:
    void unselectGroup();
    bool selected_ = false;
    int32_t groupId_ = 0;
};

// A bar whose image is revealed from the left up to its progress 0..1.
class GUIProgressBar : public GUIPropertyKind<GUIProgressBar, GUIWindow>
{
public:
    using GUIPropertyKind::GUIPropertyKind;
    static const std::vector<GUIPropertyRow<GUIProgressBar>>& propertyRows();
    void DrawSelf() override;
    float getProgress() const { return progress_; }

private:
    float progress_ = 1.0f;
    RenderImage back_, bar_;
};

// A group whose subtrees are drawn level by level: the windows at the same depth and draw-list
// position in all of its subtrees one after another, so their quads batch together.
class GUIMutualNonoverlappingGroup : public GUIWindow
{
public:
    using GUIWindow::GUIWindow;
    void Render() override;

private:
    static void renderLevel(const std::vector<GUIWindow*>& windows);
};

// A window that draws image quads handed to it, placed relative to its top-left corner.
class GUICell : public GUIWindow
{
public:
    using GUIWindow::GUIWindow;
    void SetVertexData(const std::vector<ImageBuffer>& quads)
    {
        if (&quads != &vertexData_)
            vertexData_ = quads;
    }
    // Quads without a texture are skipped.
    void DrawSelf() override;

private:
    std::vector<ImageBuffer> vertexData_;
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
