#pragma once

// Small frameless boxes that slide and fade into a place on the screen, stay a while and fade out:
// the animated base PopupBox, the notice ToastBox, the hint bubble GuideBox, and PopupBoxGroup,
// which stacks boxes sharing one screen area and slide direction.

#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>

class PopupBoxGroup;
class PopupBoxPrivate;
class QAbstractAnimation;
class QCheckBox;
class QLabel;
class QParallelAnimationGroup;
class QPropertyAnimation;
class QPushButton;
class QVBoxLayout;

class PopupBox : public QWidget
{
    Q_OBJECT

public:
    explicit PopupBox(QWidget* parent = nullptr);
    ~PopupBox() override;

    static PopupBox* CreatePopupBox(int alignment, int direction, QWidget* parent);

    // Slide direction: 0 from the left, 1 right, 2 top, 3 bottom, anything else no slide. A box in
    // a group takes the group's direction and alignment instead.
    virtual void SetDirection(int direction);
    virtual void SetAlignment(Qt::Alignment alignment);
    virtual void StartVanishTimer();

    void SetTargetRect(const QRect& rect);
    void SetContentWidget(QWidget* widget);
    void SetGroup(PopupBoxGroup* group);
    bool IsInGroup() const;
    void SetAutoVanish(int ms);
    void DisableAutoVanish();
    void ShowCloseButton();
    void HideCloseButton();
    void ShowCheckBox();
    void HideCheckBox();
    void SetPosAnimation(const QPoint& start, const QPoint& end);
    void SetShowOpacity(double start, double end);
    void SetVanishOpacity(double start, double end);
    void SetShowDuration(int ms);
    void SetVanishDuration(int ms);

    QPushButton* CloseButton() const;
    QCheckBox* CheckBox() const;
    QPropertyAnimation* PosAnimation() const;
    QPropertyAnimation* ShowOpacityAnimation() const;
    QParallelAnimationGroup* AnimationGroup() const;
    bool IsAutoVanish() const;
    bool IsDontPromptAgain() const;

public slots:
    virtual void PreparationBeforeShowing();
    virtual void Popup();
    virtual void Hide();
    virtual void Vanish();
    virtual void SlipAway();
    virtual void UpdateShowStatus(int state);
    virtual void RemoveAllAnimations();
    virtual void AnimationFinished();

protected:
    PopupBox(QWidget* parent, std::unique_ptr<PopupBoxPrivate> d);
    void paintEvent(QPaintEvent* event) override;

    std::unique_ptr<PopupBoxPrivate> d;

private:
    friend class PopupBoxGroup;
};

class ToastBoxWidget : public QFrame
{
    Q_OBJECT

public:
    explicit ToastBoxWidget(QWidget* parent = nullptr);

    void SetText(const QString& text, int pixelSize, bool wordWrap);
    // sizeKind 0: 40 x 40, 1: 64 x 64, 2: 80 x 80.
    void SetIcon(const QPixmap& pixmap, int sizeKind);
    void AddLine(const QString& text, int pointSize);
    void SetFontPixelSize(int size);

private:
    QLabel* iconLabel;
    QLabel* textLabel;
    QVBoxLayout* rightColumn;
};

class ToastBox : public PopupBox
{
    Q_OBJECT

public:
    // Kind 0 success (green edge), 1 warning (yellow), 2 prompt (blue).
    ToastBox(QWidget* parent, int kind);

    void SetText(const QString& text, int pixelSize, bool wordWrap);
    void SetIcon(const QPixmap& pixmap, int sizeKind);
    void AddLine(const QString& text, int pointSize);
    void SetFontPixelSize(int size);

private:
    ToastBoxWidget* content;
};

class GuideBoxWidget : public QFrame
{
    Q_OBJECT

public:
    explicit GuideBoxWidget(QWidget* parent = nullptr);
    void SetIcon(const QPixmap& pixmap);
    void SetText(const QString& text);
    void SetIconSize(const QSize& size);

private:
    QLabel* iconLabel;
    QLabel* textLabel;
};

class GuideBox : public PopupBox
{
    Q_OBJECT

public:
    explicit GuideBox(QWidget* parent = nullptr);

    void SetIcon(const QPixmap& pixmap);
    void SetText(const QString& text);
    void SetIconSize(const QSize& size);

public slots:
    void PreparationBeforeShowing() override;

private:
    GuideBoxWidget* content;
};

class PopupBoxGroup : public QObject
{
    Q_OBJECT

public:
    PopupBoxGroup(const QRect& area, int maxCount, QObject* parent = nullptr);
    ~PopupBoxGroup() override;

    void SetDirection(int direction);
    void SetAlignment(Qt::Alignment alignment);
    void SetArea(const QRect& area);
    void SetMaxCount(int count);
    int MaxCount() const;
    int Direction() const;
    Qt::Alignment Alignment() const;
    bool IsEmpty() const;
    PopupBox* First() const;
    PopupBox* TakeFirst();
    void Clear();
    bool AddPopupBox(PopupBox* box);
    void AddAnimation(QAbstractAnimation* animation);
    // Boxes of a group keep their own opacity ranges.
    void SetShowOpacity(double, double) {}
    void SetVanishOpacity(double, double) {}

    // Called by a box of the group.
    void PopupBoxShown(PopupBox* box);
    void PopupBoxVanishing(PopupBox* box);

public slots:
    void OnAnimationFinished();

private:
    // Moves a box of the group aside with its shift animation, run by the group's animation.
    void ShiftBox(PopupBox* box, const QPoint& by);

    struct Private;
    std::unique_ptr<Private> d;
};
