#include "widgets/window_tab_bar.h"

#include "editor_tab_mgr.h"

#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Draws every tab itself (flared shape, icon, elided text, close icon on all tabs but the first)
// and detects clicks on a close icon in its paint pass. Hover is read from the cursor at paint
// time; a 30 ms timer debounces cursor movement and steps the press state machine.
class FusionTabBarPrivate : public QTabBar
{
public:
    explicit FusionTabBarPrivate(QWidget* parent = nullptr) : QTabBar(parent)
    {
        hoverTimer.setInterval(30);
        QObject::connect(&hoverTimer, &QTimer::timeout, this, [this] { timerStep(); });
    }

    void setReservedWidth(int width)
    {
        reservedWidth = width;
        if (repaintCountdown == 0)
            repaintCountdown = 1;
        hoverTimer.start();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (pressState == Idle) {
            pressState = Pressed;
            pressPos = event->pos();
        }
        QTabBar::mousePressEvent(event);
    }

    void enterEvent(QEvent* event) override
    {
        leavePending = 0;
        hoverTimer.start();
        QWidget::enterEvent(event);
    }

    void leaveEvent(QEvent* event) override
    {
        if (pressState == Idle) {
            hoverTimer.stop();
            update();
        } else {
            leavePending = 1;
        }
        QWidget::leaveEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QRect parentRect = parentWidget() ? parentWidget()->rect() : rect();
        const int ph = parentRect.height();
        int covered = 3 * ph + ph / 2;
        if (reservedWidth > covered)
            covered = reservedWidth + 2 * ph;
        const int coverLine = parentRect.width() - covered;
        const QPoint cursor = mapFromGlobal(QCursor::pos());
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab option;
            initStyleOption(&option, i);
            const bool hovered = option.rect.contains(cursor);
            if (i == currentIndex())
                paintShape(painter, option.rect, option.palette.window());
            else if (hovered)
                paintShape(painter, option.rect, palette().mid());
            paintContents(painter, option, i, cursor);
            if (option.rect.x() + option.rect.width() > coverLine) {
                const QRect cover(coverLine, option.rect.y(), covered, option.rect.height());
                painter.setPen(Qt::NoPen);
                painter.fillRect(cover, option.palette.dark());
                if (pressState == CloseHit && cover.contains(pressPos))
                    closeIndex = 0;
                break;
            }
        }
        if (pressState == CloseHit) {
            pressState = Handled;
            if (closeIndex != 0)
                emit tabCloseRequested(closeIndex);
        } else if (pressState == Armed) {
            pressState = Handled;
        }
    }

private:
    enum PressState
    {
        Idle = 0,
        Pressed = 1,
        Armed = 2,
        CloseHit = 3,
        Handled = 4,
    };

    static void paintShape(QPainter& painter, const QRect& tab, const QBrush& brush)
    {
        const int h = tab.height();
        const int w = tab.width();
        const int r = 3 * h / 18;
        const int t = 4 * h / 18;
        painter.save();
        painter.translate(tab.topLeft());
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        const QPoint body[] = {{2 * r, r + t}, {r, r + t},         {r, h},         {w - r, h},
                               {w - r, r + t}, {w - 2 * r, r + t}, {w - 2 * r, t}, {2 * r, t}};
        painter.drawPolygon(body, int(std::size(body)));
        const auto quarter = [&](QPointF start, QRectF square, qreal from, qreal sweep) {
            QPainterPath path(start);
            path.arcTo(square, from, sweep);
            painter.drawPath(path);
        };
        const qreal d = 2 * r;
        quarter(QPointF(2 * r, r + t), QRectF(r, t, d, d), 90, 90);
        quarter(QPointF(r, h), QRectF(-r, h - 2 * r, d, d), 0, -90);
        quarter(QPointF(w - r, h), QRectF(w - r, h - 2 * r, d, d), 270, -90);
        quarter(QPointF(w - 2 * r, r + t), QRectF(w - 3 * r, t, d, d), 0, 90);
        painter.restore();
    }

    void paintContents(QPainter& painter, const QStyleOptionTab& option, int i, const QPoint& cursor)
    {
        const int x = option.rect.x();
        const int w = option.rect.width();
        const int h = option.rect.height();
        const int a = 7 * h / 18;
        const int b = 9 * h / 18;
        const int c = 19 * h / 18;
        const int s = 8 * h / 18;
        const int e = h / 36;
        const int f = 16 * h / 36;
        painter.drawPixmap(x + b, a, option.icon.pixmap(QSize(s, s), QIcon::Normal, QIcon::Off));
        const int room = w - 2 * c;
        QString text = option.text;
        if (option.fontMetrics.horizontalAdvance(text) > room)
            text = option.fontMetrics.elidedText(text, Qt::ElideRight, room);
        painter.setPen(i == currentIndex() ? palette().color(QPalette::BrightText)
                                           : option.palette.color(QPalette::WindowText));
        painter.drawText(QRectF(x + c, a, room, h - a), text, QTextOption());
        painter.setPen(Qt::NoPen);
        if (i == 0)
            return;
        const QRect closeZone(x + w - h, a, c, h - a);
        const bool overClose = closeZone.contains(cursor);
        const QIcon close(overClose ? QStringLiteral(":/window/window-tab-close-hover")
                                    : QStringLiteral(":/window/window-popup-close"));
        painter.drawPixmap(x + w - 2 * a, a, close.pixmap(QSize(s, s)));
        if (pressState == Armed && closeZone.contains(pressPos)) {
            closeIndex = i;
            pressState = CloseHit;
        }
        if (i != currentIndex() && i != currentIndex() + 1)
            painter.fillRect(QRect(x - e, a, e, f), option.palette.light());
    }

    void timerStep()
    {
        if (pressState != Idle) {
            repaintCountdown = 0;
            if (pressState == Pressed) {
                pressState = Armed;
            } else if (pressState == Handled) {
                if (closeIndex != 0)
                    closeIndex = 0;
                else
                    pressState = Idle;
            }
        }
        if (leavePending && pressState == Idle) {
            hoverTimer.stop();
            leavePending = 0;
        }
        const QPoint cursor = QCursor::pos();
        if (cursor != lastCursorPos && qAbs(cursor.x() - lastCursorPos.x()) >= 3) {
            repaintCountdown = 1;
            lastCursorPos = cursor;
        }
        if (repaintCountdown != 0 && ++repaintCountdown > 3) {
            repaintCountdown = 0;
            update();
        }
    }

    int closeIndex = 0;
    int pressState = Idle;
    int leavePending = 0;
    int repaintCountdown = 0;
    int reservedWidth = 0;
    QPoint lastCursorPos;
    QPoint pressPos;
    QTimer hoverTimer;
};

// The tab widget around the tab bar; its only page is the shared content page.
class FusionStyleTab : public QTabWidget
{
public:
    explicit FusionStyleTab(QWidget* parent) : QTabWidget(parent), bar(new FusionTabBarPrivate)
    {
        setTabBar(bar);
        // Queued: the tab goes only after the paint pass that detected the close has returned.
        connect(bar, &QTabBar::tabCloseRequested, this, &QTabWidget::tabCloseRequested, Qt::QueuedConnection);
        connect(this, &QTabWidget::currentChanged, bar, &QTabBar::setCurrentIndex);
    }

    FusionTabBarPrivate* fusionBar() const { return bar; }

private:
    FusionTabBarPrivate* bar;
};

} // namespace

class WindowTabBarPrivate
{
public:
    WindowTabBar* q;
    FusionStyleTab* tabs = nullptr;
    QStackedLayout* stack = nullptr;
    QPushButton* drawer = nullptr;
};

WindowTabBar::WindowTabBar(QWidget* parent) : QWidget(parent), d(std::make_unique<WindowTabBarPrivate>())
{
    d->q = this;
    d->tabs = new FusionStyleTab(this);
    QTabBar* bar = d->tabs->fusionBar();
    d->tabs->setElideMode(Qt::ElideRight);
    bar->setObjectName(QStringLiteral("windowMain_TabBar"));
    d->tabs->setObjectName(QStringLiteral("windowMain_TabWidget"));
    d->tabs->setAttribute(Qt::WA_StyledBackground);

    d->drawer = new QPushButton;
    d->drawer->setObjectName(QStringLiteral("drawer_button"));
    d->drawer->setProperty("show_menu_indicator", false);
    d->drawer->hide();
    d->tabs->setCornerWidget(d->drawer, Qt::TopLeftCorner);

    d->stack = new QStackedLayout;
    auto* page = new QWidget;
    page->setLayout(d->stack);
    d->tabs->addTab(page, QStringLiteral("Main Tab"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->tabs);

    connect(bar, &QTabBar::tabCloseRequested, this,
            [](int index) { EditorTabMgr::Instance()->CloseTab(index); });
    connect(d->tabs, &QTabWidget::tabCloseRequested, bar, &QTabBar::removeTab);
    connect(d->tabs, &QTabWidget::currentChanged, this, &WindowTabBar::currentTabChanged);
    connect(d->tabs, &QTabWidget::tabBarClicked, this, &WindowTabBar::tabClicked);
    connect(d->tabs, &QTabWidget::tabCloseRequested, this, &WindowTabBar::tabCloseRequested);
    bar->setDrawBase(true);
}

WindowTabBar::~WindowTabBar() = default;

int WindowTabBar::addTab(const QString& text)
{
    return d->tabs->tabBar()->addTab(text);
}

int WindowTabBar::addTab(const QIcon& icon, const QString& text)
{
    return d->tabs->tabBar()->addTab(icon, text);
}

int WindowTabBar::insertTab(int index, const QString& text)
{
    return insertTab(index, QIcon(), text);
}

int WindowTabBar::insertTab(int index, const QIcon& icon, const QString& text)
{
    const int at = d->tabs->tabBar()->insertTab(index, icon, text);
    if (at != 0)
        emit tabInserted(at);
    return at;
}

void WindowTabBar::removeTab(int index)
{
    if (index > 0)
        d->tabs->tabBar()->removeTab(index);
}

void WindowTabBar::setTabIcon(int index, const QIcon& icon)
{
    d->tabs->setTabIcon(index, icon);
}

QIcon WindowTabBar::tabIcon(int index) const
{
    return d->tabs->tabIcon(index);
}

void WindowTabBar::setTabText(int index, const QString& text)
{
    d->tabs->setTabText(index, text);
}

QString WindowTabBar::tabText(int index) const
{
    return d->tabs->tabText(index);
}

void WindowTabBar::setTabToolTip(int index, const QString& tip)
{
    d->tabs->setTabToolTip(index, tip);
}

QString WindowTabBar::tabToolTip(int index) const
{
    return d->tabs->tabToolTip(index);
}

void WindowTabBar::setTabEnabled(int index, bool enabled)
{
    d->tabs->setTabEnabled(index, enabled);
}

bool WindowTabBar::isTabEnabled(int index) const
{
    return d->tabs->isTabEnabled(index);
}

void WindowTabBar::setTabData(int index, const QVariant& data)
{
    d->tabs->tabBar()->setTabData(index, data);
}

QVariant WindowTabBar::tabData(int index) const
{
    return d->tabs->tabBar()->tabData(index);
}

int WindowTabBar::count() const
{
    return d->tabs->tabBar()->count();
}

int WindowTabBar::currentIndex() const
{
    return d->tabs->tabBar()->currentIndex();
}

void WindowTabBar::setCurrentTabIndex(int index)
{
    d->tabs->setCurrentIndex(index);
}

void WindowTabBar::setDrawerMenu(QMenu* menu)
{
    if (!menu)
        return;
    d->drawer->setMenu(menu);
    d->drawer->setVisible(true);
}

QMenu* WindowTabBar::drawerMenu() const
{
    return d->drawer->menu();
}

void WindowTabBar::setDrawerIcon(const QIcon& icon, const QSize& size)
{
    d->drawer->setIcon(icon);
    if (size.isValid())
        d->drawer->setIconSize(size);
}

QIcon WindowTabBar::drawerIcon() const
{
    return d->drawer->icon();
}

QPushButton* WindowTabBar::drawerButton() const
{
    return d->drawer;
}

void WindowTabBar::setCornerWidget(QWidget* widget)
{
    d->tabs->setCornerWidget(widget, Qt::TopRightCorner);
}

QWidget* WindowTabBar::cornerWidget() const
{
    return d->tabs->cornerWidget(Qt::TopRightCorner);
}

void WindowTabBar::setCentralWidget(QWidget* widget)
{
    if (!widget)
        return;
    if (qobject_cast<QMenuBar*>(widget)) {
        setMenuBar(widget);
        return;
    }
    QWidget* old = d->stack->widget(0);
    d->stack->addWidget(widget);
    if (old)
        d->stack->removeWidget(old);
}

QWidget* WindowTabBar::centralWidget() const
{
    return d->stack->widget(0);
}

void WindowTabBar::setMenuBar(QWidget* menuBar)
{
    d->stack->setMenuBar(menuBar);
}

QMenuBar* WindowTabBar::menuBar() const
{
    return qobject_cast<QMenuBar*>(d->stack->menuBar());
}

void WindowTabBar::setReservedWidth(int width)
{
    d->tabs->fusionBar()->setReservedWidth(width);
}
