#pragma once

// Base of the editor's dialogs: a frameless window that paints its own shadowed, rounded frame and
// its title bar (drawn by the application style), and moves, resizes and closes through them.

#include <QDialog>

class FramelessDialogPrivate;
class QMenu;

class FramelessDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FramelessDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~FramelessDialog() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The dialog's own window menu (restore, move, size, minimise, maximise, stay on top, close).
    QMenu* systemMenu() const;
    void setSystemMenu(QMenu* menu);

public slots:
    void ShowSystemMenu();
    // Native frame integration has no counterpart on this platform: the dialog always handles its
    // frame through Qt events, and the flag only switches mouse tracking.
    void UseNativeEvent(bool used);

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class FramelessDialogPrivate;
    FramelessDialogPrivate* d;
};
