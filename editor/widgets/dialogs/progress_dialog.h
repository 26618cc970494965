#pragma once

// A small dialog with a progress bar and a pause button for long jobs the user may pause, resume
// or cancel. The owner drives the bar and listens to the signals.

#include "widgets/dialogs/frameless_dialog.h"

class QProgressBar;
class QPushButton;

class ProgressDialog : public FramelessDialog
{
    Q_OBJECT

public:
    ProgressDialog(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~ProgressDialog() override;

    QProgressBar* ProgressBar() const { return progressBar; }
    // The pause button shows only when pausable; close requests are ignored unless cancellable.
    void SetUserControls(bool pausable, bool cancellable);

signals:
    void ProgressPaused(int progress);
    void ProgressResumed(int progress);
    void ProgressCanceled(int progress);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void togglePause();
    void updateIcon();

    QProgressBar* progressBar;
    QPushButton* pauseButton;
    bool paused = false;
    bool closing = false;
    bool pausable = true;
    bool cancellable = true;
    int savedMaximum = 0;
};
