#pragma once

// One small frameless bar with "OK" and "Cancel" that floats over the game view, can be dragged
// within it and calls a plain callback for the button clicked. The kernel's notification handlers
// install the callbacks, show the bar and answer at once; the user's choice reaches the kernel
// later through the callback. Closing the bar drops the buttons' connections until new callbacks
// are installed; hiding it keeps them.

#include <QDialog>
#include <QPoint>

class QPushButton;

class FloatingWidget : public QDialog
{
    Q_OBJECT
public:
    using Callback = void (*)();

    // The one bar, made with parent on the first call (the game view); later calls ignore parent.
    static FloatingWidget* Instance(QWidget* parent = nullptr);

    // Installs both callbacks and shows the bar; the answer comes later, from a click.
    static void Ask(Callback ok, Callback cancel);

    void SetOkCallback(Callback callback);
    void SetCancelCallback(Callback callback);

    QPushButton* OkButton() const { return trueBtn_; }
    QPushButton* CancelButton() const { return falseBtn_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void BtnTrue();
    void BtnFalse();

private:
    explicit FloatingWidget(QWidget* parent);
    // The point moved so the bar stays inside its parent (global coordinates); the screen's origin
    // when the bar does not fit.
    QPoint KeepInsideParent(QPoint p) const;
    void DragTo(const QPoint& global);

    QPoint dragOffset_;
    QPoint targetPos_;
    QPushButton* trueBtn_ = nullptr;
    QPushButton* falseBtn_ = nullptr;
    Callback trueCallback_ = nullptr;
    Callback falseCallback_ = nullptr;
};
