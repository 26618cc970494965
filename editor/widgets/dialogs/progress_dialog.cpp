#include "widgets/dialogs/progress_dialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QProgressBar>
#include <QPushButton>

ProgressDialog::ProgressDialog(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : FramelessDialog(parent, flags), progressBar(new QProgressBar(this)), pauseButton(new QPushButton(this))
{
    setWindowTitle(title);
    resize(364, 80);
    auto* layout = new QGridLayout(this);
    layout->setSpacing(16);
    layout->setContentsMargins(16, 32, 16, 32);
    progressBar->setMaximum(savedMaximum);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    layout->addWidget(progressBar, 0, 0);
    pauseButton->setObjectName(QStringLiteral("progressBar_pause_button"));
    pauseButton->setFixedSize(16, 16);
    pauseButton->setIconSize(QSize(16, 16));
    layout->addWidget(pauseButton, 0, 1);
    updateIcon();
    connect(pauseButton, &QPushButton::clicked, this, &ProgressDialog::togglePause);
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::SetUserControls(bool canPause, bool canCancel)
{
    pausable = canPause;
    cancellable = canCancel;
    pauseButton->setVisible(pausable);
}

void ProgressDialog::updateIcon()
{
    pauseButton->setIcon(
        QIcon(paused ? QStringLiteral(":/tool/tool-play-start") : QStringLiteral(":/tool/tool-play-pause")));
}

void ProgressDialog::togglePause()
{
    paused = !paused;
    updateIcon();
    if (paused) {
        savedMaximum = progressBar->maximum();
        if (savedMaximum == 0) {
            // A busy indicator stops: an empty bar while paused.
            progressBar->setMaximum(100);
            progressBar->setValue(0);
        }
        emit ProgressPaused(progressBar->value());
    } else {
        progressBar->setMaximum(savedMaximum);
        emit ProgressResumed(progressBar->value());
    }
}

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    if (!cancellable) {
        event->ignore();
        return;
    }
    if (paused) {
        paused = false;
        updateIcon();
        progressBar->setMaximum(savedMaximum);
    }
    closing = true;
    emit ProgressCanceled(progressBar->value());
    FramelessDialog::closeEvent(event);
}

void ProgressDialog::showEvent(QShowEvent* event)
{
    closing = false;
    FramelessDialog::showEvent(event);
}

void ProgressDialog::hideEvent(QHideEvent* event)
{
    if (closing)
        FramelessDialog::hideEvent(event);
    else
        event->ignore();
}
