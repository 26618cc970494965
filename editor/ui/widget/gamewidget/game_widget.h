#pragma once

// The editor's central widget around the game view: a dark letterbox fill, a zoom mode with
// scroll bars that pan the view, and overlay widgets placed by alignment.

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>

class GameGraphicsView;

class GameWidget : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit GameWidget(QWidget* parent = nullptr);

    GameGraphicsView* View() const { return view_; }

    // Keeps widget over the game picture at the given Qt alignment, in the order added.
    void AddOverlay(QWidget* widget, int alignment);

    void SetZoomMode(bool on) { zoomMode_ = on; }
    bool IsZoomMode() const { return zoomMode_; }

    void UpdateScrollBars();

signals:
    void OnZoomResize();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void CenterView();
    void LayoutOverlays();

    GameGraphicsView* view_ = nullptr;
    bool zoomMode_ = false;
    QHash<int, QList<QWidget*>> overlays_;
};
