#pragma once

// A splash screen for long loading work: an animation across a third of its width at the top, a
// progress bar under it and the usual message. It stays on top, opens centred on the screen under
// the cursor and cannot be clicked away.

#include <QSplashScreen>

#include <memory>

class QMovie;
class LoadingSplashScreenPrivate;

class LoadingSplashScreen : public QSplashScreen
{
    Q_OBJECT

public:
    explicit LoadingSplashScreen(QWidget* parent = nullptr);
    ~LoadingSplashScreen() override;

    void setMovie(const QString& fileName);
    void setMovie(QMovie* movie);
    QMovie* movie() const;
    int progress() const;

public slots:
    // Kept within 0..100.
    void updateProgress(int percent);
    // A total of 0 or less has no share to show and is ignored.
    void updateProgress(int done, int total);

signals:
    void movieChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void drawContents(QPainter* painter) override;

private:
    std::unique_ptr<LoadingSplashScreenPrivate> d;
};
