#include "widgets/dialogs/frameless_dialog.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QLayout>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStyleOptionTitleBar>
#include <QStylePainter>
#include <QToolTip>
#include <QWhatsThis>
#include <QWindow>

namespace {

enum FrameOperation
{
    NoOperation,
    MoveOperation,
    ResizeTop,
    ResizeBottom,
    ResizeLeft,
    ResizeRight,
    ResizeTopLeft,
    ResizeTopRight,
    ResizeBottomLeft,
    ResizeBottomRight,
};

enum FrameChange : unsigned
{
    MoveX = 0x01,
    MoveY = 0x02,
    ResizeX = 0x04,
    ResizeY = 0x08,
    ResizeXReversed = 0x10,
    ResizeYReversed = 0x20,
};

enum SystemMenuAction
{
    RestoreAction,
    MoveAction,
    SizeAction,
    MinimizeAction,
    MaximizeAction,
    StayOnTopAction,
    CloseAction,
    SystemMenuActionCount,
};

struct OperationInfo
{
    unsigned changes;
    Qt::CursorShape cursor;
    QRegion region;
    bool hoverCursor;
};

constexpr QStyle::SubControl kTitleBarSubControls[] = {
    QStyle::SC_TitleBarLabel,        QStyle::SC_TitleBarSysMenu,       QStyle::SC_TitleBarMinButton,
    QStyle::SC_TitleBarMaxButton,    QStyle::SC_TitleBarShadeButton,   QStyle::SC_TitleBarCloseButton,
    QStyle::SC_TitleBarNormalButton, QStyle::SC_TitleBarUnshadeButton, QStyle::SC_TitleBarContextHelpButton,
};

constexpr int kQWidgetSizeMax = 16777215;

bool IsResize(FrameOperation operation)
{
    return operation != NoOperation && operation != MoveOperation;
}

bool IsHoverControl(QStyle::SubControl control)
{
    return control != QStyle::SC_None && control != QStyle::SC_TitleBarLabel;
}

int MoveDelta(unsigned changes, unsigned moveBit, unsigned resizeBit, int delta, int maxDelta, int minDelta)
{
    if (!(changes & moveBit))
        return 0;
    if (delta <= 0)
        return (changes & resizeBit) ? qMax(delta, minDelta) : delta;
    return (changes & resizeBit) ? qMin(delta, maxDelta) : delta;
}

int ResizeDelta(unsigned changes, unsigned resizeBit, unsigned reversedBit, int delta)
{
    if (!(changes & resizeBit))
        return 0;
    return (changes & reversedBit) ? -delta : delta;
}

Qt::Edges OperationEdges(FrameOperation operation)
{
    switch (operation) {
    case ResizeTop:
        return Qt::TopEdge;
    case ResizeBottom:
        return Qt::BottomEdge;
    case ResizeLeft:
        return Qt::LeftEdge;
    case ResizeRight:
        return Qt::RightEdge;
    case ResizeTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case ResizeTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case ResizeBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case ResizeBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

} // namespace

class FramelessDialogPrivate
{
public:
    explicit FramelessDialogPrivate(FramelessDialog* owner);

    QStyleOptionTitleBar makeTitleBarOption() const;
    bool hasTitleBorder(const QStyleOptionTitleBar& option) const;
    int titleBarHeight(const QStyleOptionTitleBar& option) const;
    int titleBarHeight() const { return titleBarHeight(makeTitleBarOption()); }
    QRect titleBarRect(const QStyleOptionTitleBar& option) const;
    void elideTitle(QStyleOptionTitleBar& option) const;
    void frameMetrics(int* margin, int* minimumWidth) const;
    void updateFrameConstraints();
    void updateOperationRegions();
    QRegion operationRegion(FrameOperation operation) const;
    void updateFrameMask();
    void updateFrameCursor();
    QPalette titleBarPaletteFor() const;
    void rebuildTitle();
    QStyle::SubControl subControlAt(const QPoint& pos) const;
    FrameOperation operationAt(const QPoint& pos) const;
    void updateHover(const QPoint& pos);
    void hoverUpdate(const QPoint& pos);
    void triggerSubControl();
    void dragTo(const QPoint& global);
    void repaintTitleBar();
    void buildSystemMenu();
    void updateSystemMenuActions();
    void beginMenuOperation(SystemMenuAction action);
    void endMenuOperation();
    void toggleStayOnTop(QAction* action);
    void showToolTip(QHelpEvent* help);
    QPainterPath roundedTopPath(const QRect& rect) const;
    QPainterPath roundedBottomPath(const QRect& rect) const;

    FramelessDialog* owner;
    bool nativeMode = false;
    bool activeLook = true;
    bool menuOperationActive = false;
    bool resizeEnabled = true;
    bool moveEnabled = true;
    int resizeTimerId = -1;
    QPoint pressPosition;
    QRect pressGeometry;
    QSize minimumFrameSize;
    QPointer<QMenu> systemMenu;
    QPointer<QAction> systemMenuActions[SystemMenuActionCount];
    int shadowWidth = 8;
    int cornerRadius = 5;
    FrameOperation currentOperation = NoOperation;
    QMap<FrameOperation, OperationInfo> operationInfo;
    QStyle::SubControl hoveredSubControl = QStyle::SC_None;
    QStyle::SubControl pressedSubControl = QStyle::SC_None;
    QPalette titleBarPalette;
    QString titleText;
    QFont titleFont;
    QIcon menuIcon;
    QStyleOptionTitleBar cachedTitleBarOption;
};

FramelessDialogPrivate::FramelessDialogPrivate(FramelessDialog* owner) : owner(owner)
{
    operationInfo = {
        {MoveOperation, {MoveX | MoveY, Qt::ArrowCursor, {}, false}},
        {ResizeTop, {MoveY | ResizeY | ResizeYReversed, Qt::SizeVerCursor, {}, true}},
        {ResizeBottom, {ResizeY, Qt::SizeVerCursor, {}, true}},
        {ResizeLeft, {MoveX | ResizeX | ResizeXReversed, Qt::SizeHorCursor, {}, true}},
        {ResizeRight, {ResizeX, Qt::SizeHorCursor, {}, true}},
        {ResizeTopLeft,
         {MoveX | MoveY | ResizeX | ResizeY | ResizeXReversed | ResizeYReversed,
          Qt::SizeFDiagCursor,
          {},
          true}},
        {ResizeTopRight, {MoveY | ResizeX | ResizeY | ResizeYReversed, Qt::SizeBDiagCursor, {}, true}},
        {ResizeBottomLeft, {MoveX | ResizeX | ResizeY | ResizeXReversed, Qt::SizeBDiagCursor, {}, true}},
        {ResizeBottomRight, {ResizeX | ResizeY, Qt::SizeFDiagCursor, {}, true}},
    };
}

QPalette FramelessDialogPrivate::titleBarPaletteFor() const
{
    QPalette palette = owner->palette();
    palette.setColor(QPalette::Active, QPalette::Base, palette.color(QPalette::Active, QPalette::Highlight));
    const QColor inactiveDark = palette.color(QPalette::Inactive, QPalette::Dark);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, inactiveDark);
    palette.setColor(QPalette::Inactive, QPalette::Base, inactiveDark);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Inactive, QPalette::Window));
    return palette;
}

bool FramelessDialogPrivate::hasTitleBorder(const QStyleOptionTitleBar& option) const
{
    return !owner->style()->styleHint(QStyle::SH_TitleBar_NoBorder, &option, owner);
}

int FramelessDialogPrivate::titleBarHeight(const QStyleOptionTitleBar& option) const
{
    int height = owner->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, owner);
    if (hasTitleBorder(option))
        height += owner->isMinimized() ? 8 : 4;
    return height;
}

QRect FramelessDialogPrivate::titleBarRect(const QStyleOptionTitleBar& option) const
{
    const int border = hasTitleBorder(option) ? 4 : 0;
    const int height = titleBarHeight(option) - (owner->isMinimized() ? 2 * border : border);
    return QRect(border, border, owner->width() - 2 * border, height)
        .adjusted(shadowWidth, shadowWidth, -shadowWidth, shadowWidth);
}

void FramelessDialogPrivate::elideTitle(QStyleOptionTitleBar& option) const
{
    if (titleText.isEmpty())
        return;
    option.text = titleText;
    const QRect label =
        owner->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, owner);
    option.text = option.fontMetrics.elidedText(titleText, Qt::ElideRight, label.width());
}

QStyleOptionTitleBar FramelessDialogPrivate::makeTitleBarOption() const
{
    QStyleOptionTitleBar option;
    option.initFrom(owner);
    if (pressedSubControl != QStyle::SC_None) {
        if (hoveredSubControl == pressedSubControl) {
            option.state |= QStyle::State_Sunken;
            option.activeSubControls = pressedSubControl;
        }
    } else if (owner->style()->styleHint(QStyle::SH_TitleBar_AutoRaise, &option, owner) &&
               IsHoverControl(hoveredSubControl)) {
        option.state |= QStyle::State_MouseOver;
        option.activeSubControls = hoveredSubControl;
    } else {
        option.state &= ~QStyle::State_MouseOver;
        option.activeSubControls = QStyle::SC_None;
    }
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = owner->windowFlags() & ~Qt::FramelessWindowHint;
    option.titleBarState = int(owner->windowState());
    option.palette = titleBarPalette;
    option.icon = menuIcon;
    if (activeLook) {
        option.state |= QStyle::State_Active;
        option.titleBarState |= QStyle::State_Active;
        option.palette.setCurrentColorGroup(QPalette::Active);
    } else {
        option.state &= ~QStyle::State_Active;
        option.palette.setCurrentColorGroup(QPalette::Inactive);
    }
    option.rect = titleBarRect(option);
    option.fontMetrics = QFontMetrics(titleFont);
    elideTitle(option);
    return option;
}

void FramelessDialogPrivate::frameMetrics(int* margin, int* minimumWidth) const
{
    if (owner->isMaximized())
        *margin = 0;
    else
        *margin = owner->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, owner) + shadowWidth;
    const QStyleOptionTitleBar option = makeTitleBarOption();
    int width = 0;
    for (QStyle::SubControl control : kTitleBarSubControls) {
        if (control == QStyle::SC_TitleBarLabel) {
            width += 30;
            continue;
        }
        const QRect rect = owner->style()->subControlRect(QStyle::CC_TitleBar, &option, control, owner);
        if (rect.isValid())
            width += rect.width();
    }
    *minimumWidth = width;
}

void FramelessDialogPrivate::updateFrameConstraints()
{
    minimumFrameSize = (owner->isMinimized() || owner->minimumSize().isNull()) ? owner->minimumSizeHint()
                                                                               : owner->minimumSize();
    int margin = 0;
    int minimumWidth = 0;
    frameMetrics(&margin, &minimumWidth);
    owner->setContentsMargins(margin, titleBarHeight() + margin, margin, margin);
    if (owner->isMaximized() || owner->isMinimized()) {
        moveEnabled = resizeEnabled = false;
    } else {
        moveEnabled = true;
        resizeEnabled = !(owner->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    }
    updateOperationRegions();
}

QRegion FramelessDialogPrivate::operationRegion(FrameOperation operation) const
{
    const int w = owner->width();
    const int h = owner->height();
    const int t = titleBarHeight();
    const int f = owner->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, owner);
    const int c = t - f;
    switch (operation) {
    case MoveOperation: {
        QRegion region(f, f, w - 2 * f, c);
        const QStyleOptionTitleBar option = makeTitleBarOption();
        for (QStyle::SubControl control : kTitleBarSubControls) {
            if (control != QStyle::SC_TitleBarLabel)
                region -= owner->style()->subControlRect(QStyle::CC_TitleBar, &option, control, nullptr);
        }
        return region;
    }
    case ResizeTop:
        return QRegion(t, 0, w - 2 * t, f);
    case ResizeBottom:
        return QRegion(t, h - f, w - 2 * t, f);
    case ResizeLeft:
        return QRegion(0, t, f, h - 2 * t);
    case ResizeRight:
        return QRegion(w - f, t, f, h - 2 * t);
    case ResizeTopLeft:
        return QRegion(0, 0, t, t) - QRegion(f, f, c, c);
    case ResizeTopRight:
        return QRegion(w - t, 0, t, t) - QRegion(w - t, f, c, c);
    case ResizeBottomLeft:
        return QRegion(0, h - t, t, t) - QRegion(f, h - t, c, c);
    case ResizeBottomRight:
        return QRegion(w - t, h - t, t, t) - QRegion(w - t, h - t, c, c);
    default:
        return QRegion();
    }
}

void FramelessDialogPrivate::updateOperationRegions()
{
    for (auto it = operationInfo.begin(); it != operationInfo.end(); ++it)
        it->region = operationRegion(it.key());
    const auto fixed = [](int minimum, int maximum) {
        return minimum == maximum && minimum >= 1 && minimum < kQWidgetSizeMax;
    };
    const bool fixedHeight = fixed(owner->minimumHeight(), owner->maximumHeight());
    const bool fixedWidth = fixed(owner->minimumWidth(), owner->maximumWidth());
    for (auto it = operationInfo.begin(); it != operationInfo.end(); ++it) {
        if (fixedHeight && it.key() != ResizeLeft && it.key() != ResizeRight)
            it->cursor = Qt::ArrowCursor;
        if (fixedWidth && it.key() != ResizeTop && it.key() != ResizeBottom)
            it->cursor = Qt::ArrowCursor;
    }
}

void FramelessDialogPrivate::updateFrameMask()
{
    if (!owner->mask().isEmpty())
        owner->clearMask();
    if (resizeTimerId == -1)
        cachedTitleBarOption = makeTitleBarOption();
    QStyleOptionTitleBar option = cachedTitleBarOption;
    option.rect = owner->rect();
    QStyleHintReturnMask mask;
    if (owner->style()->styleHint(QStyle::SH_WindowFrame_Mask, &option, owner, &mask) &&
        !mask.region.isEmpty())
        owner->setMask(mask.region);
}

void FramelessDialogPrivate::updateFrameCursor()
{
    if (currentOperation == NoOperation) {
        owner->unsetCursor();
        return;
    }
    const OperationInfo& info = operationInfo[currentOperation];
    if (currentOperation == MoveOperation || info.hoverCursor)
        owner->setCursor(info.cursor);
}

void FramelessDialogPrivate::rebuildTitle()
{
    QString title = owner->windowTitle();
    if (owner->isWindowModified()) {
        title.replace(QLatin1String("[*]"), QLatin1String("*"));
    } else if (!title.isEmpty()) {
        // Runs of "[*]": an odd run loses its last placeholder; "[*][*]" then reads as a literal.
        const QString mark = QStringLiteral("[*]");
        QString resolved;
        int at = 0;
        while (at < title.size()) {
            if (!title.midRef(at).startsWith(mark)) {
                resolved += title.at(at++);
                continue;
            }
            int run = 0;
            while (title.midRef(at + run * mark.size()).startsWith(mark))
                ++run;
            resolved += mark.repeated(run % 2 ? run - 1 : run);
            at += run * mark.size();
        }
        title = resolved.replace(QLatin1String("[*][*]"), mark);
    }
    titleText = title;
    owner->update(0, 0, owner->width(), titleBarHeight());
}

QStyle::SubControl FramelessDialogPrivate::subControlAt(const QPoint& pos) const
{
    QStyleOptionTitleBar option = makeTitleBarOption();
    option.rect.adjust(0, -shadowWidth, 0, -shadowWidth);
    return owner->style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, pos, owner);
}

FrameOperation FramelessDialogPrivate::operationAt(const QPoint& pos) const
{
    for (auto it = operationInfo.begin(); it != operationInfo.end(); ++it) {
        if (it->region.contains(pos))
            return it.key();
    }
    return NoOperation;
}

void FramelessDialogPrivate::hoverUpdate(const QPoint& pos)
{
    const bool operationRuns = menuOperationActive || (currentOperation != NoOperation &&
                                                       (QApplication::mouseButtons() & Qt::LeftButton));
    if (operationRuns)
        return;
    const QStyle::SubControl old = hoveredSubControl;
    hoveredSubControl = subControlAt(pos);
    if (old == hoveredSubControl)
        return;
    const QStyleOptionTitleBar option = makeTitleBarOption();
    QRegion dirty;
    if (IsHoverControl(old))
        dirty += owner->style()->subControlRect(QStyle::CC_TitleBar, &option, old, owner);
    if (IsHoverControl(hoveredSubControl))
        dirty += owner->style()->subControlRect(QStyle::CC_TitleBar, &option, hoveredSubControl, owner);
    if (!dirty.isEmpty())
        owner->update(dirty);
}

void FramelessDialogPrivate::updateHover(const QPoint& pos)
{
    hoverUpdate(pos);
    currentOperation = operationAt(pos);
    updateFrameCursor();
}

void FramelessDialogPrivate::repaintTitleBar()
{
    owner->update(QRegion(0, 0, owner->width(), titleBarHeight()));
}

void FramelessDialogPrivate::triggerSubControl()
{
    switch (pressedSubControl) {
    case QStyle::SC_TitleBarMinButton:
        owner->showMinimized();
        break;
    case QStyle::SC_TitleBarMaxButton:
        owner->showMaximized();
        break;
    case QStyle::SC_TitleBarCloseButton:
        owner->close();
        break;
    case QStyle::SC_TitleBarNormalButton:
    case QStyle::SC_TitleBarUnshadeButton:
        owner->showNormal();
        break;
    case QStyle::SC_TitleBarShadeButton:
        hoveredSubControl = QStyle::SC_TitleBarUnshadeButton;
        break;
    case QStyle::SC_TitleBarContextHelpButton:
        QWhatsThis::enterWhatsThisMode();
        break;
    default:
        break;
    }
}

void FramelessDialogPrivate::dragTo(const QPoint& global)
{
    const unsigned c = operationInfo[currentOperation].changes;
    const int dx = global.x() - pressPosition.x();
    const int dy = global.y() - pressPosition.y();
    const QRect& g = pressGeometry;
    QPoint topLeft = owner->geometry().topLeft();
    if (c & (MoveX | MoveY)) {
        topLeft =
            g.topLeft() + QPoint(MoveDelta(c, MoveX, ResizeX, dx, g.width() - minimumFrameSize.width(),
                                           g.width() - owner->maximumWidth()),
                                 MoveDelta(c, MoveY, ResizeY, dy, g.height() - minimumFrameSize.height(),
                                           g.height() - owner->maximumHeight()));
    }
    QSize size = owner->geometry().size();
    if (c & (ResizeX | ResizeY)) {
        size = g.size() + QSize(ResizeDelta(c, ResizeX, ResizeXReversed, dx),
                                ResizeDelta(c, ResizeY, ResizeYReversed, dy));
    }
    owner->setGeometry(QRect(topLeft, size.expandedTo(minimumFrameSize)));
}

void FramelessDialogPrivate::buildSystemMenu()
{
    auto* menu = new QMenu(owner);
    QStyle* style = owner->style();
    const auto add = [&](SystemMenuAction which, const QString& text, QStyle::StandardPixmap icon,
                         bool withIcon) {
        QAction* action = withIcon ? menu->addAction(style->standardIcon(icon, nullptr, owner), text)
                                   : menu->addAction(text);
        systemMenuActions[which] = action;
        return action;
    };
    QAction* restore =
        add(RestoreAction, FramelessDialog::tr("&Restore"), QStyle::SP_TitleBarNormalButton, true);
    restore->setEnabled(false);
    QObject::connect(restore, &QAction::triggered, owner, &QWidget::showNormal);
    QObject::connect(add(MoveAction, FramelessDialog::tr("&Move"), {}, false), &QAction::triggered, owner,
                     [this] { beginMenuOperation(MoveAction); });
    QObject::connect(add(SizeAction, FramelessDialog::tr("&Size"), {}, false), &QAction::triggered, owner,
                     [this] { beginMenuOperation(SizeAction); });
    QObject::connect(
        add(MinimizeAction, FramelessDialog::tr("Mi&nimize"), QStyle::SP_TitleBarMinButton, true),
        &QAction::triggered, owner, &QWidget::showMinimized);
    QObject::connect(
        add(MaximizeAction, FramelessDialog::tr("Ma&ximize"), QStyle::SP_TitleBarMaxButton, true),
        &QAction::triggered, owner, &QWidget::showMaximized);
    QAction* onTop = add(StayOnTopAction, FramelessDialog::tr("Stay on &Top"), {}, false);
    onTop->setCheckable(true);
    QObject::connect(onTop, &QAction::triggered, owner, [this, onTop] { toggleStayOnTop(onTop); });
    menu->addSeparator();
    QAction* close = add(CloseAction, FramelessDialog::tr("Close"), QStyle::SP_TitleBarCloseButton, true);
    close->setShortcuts(QKeySequence::Close);
    QObject::connect(close, &QAction::triggered, owner, &QWidget::close);
    systemMenu = menu;
    updateSystemMenuActions();
}

void FramelessDialogPrivate::updateSystemMenuActions()
{
    for (QAction* action : systemMenuActions) {
        if (action)
            action->setVisible(false);
    }
    const Qt::WindowFlags flags = owner->windowFlags();
    const auto show = [this](SystemMenuAction which, bool visible) {
        if (systemMenuActions[which])
            systemMenuActions[which]->setVisible(visible);
    };
    show(StayOnTopAction, true);
    show(MoveAction, moveEnabled);
    show(SizeAction, resizeEnabled);
    show(CloseAction, flags & Qt::WindowSystemMenuHint);
    show(RestoreAction, flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    show(MinimizeAction, flags & Qt::WindowMinimizeButtonHint);
    show(MaximizeAction, flags & Qt::WindowMaximizeButtonHint);
}

void FramelessDialogPrivate::beginMenuOperation(SystemMenuAction action)
{
    QPoint anchor;
    if (action == MoveAction) {
        currentOperation = MoveOperation;
        anchor = QPoint(owner->width() / 2, titleBarHeight() - 1);
    } else {
        const bool rtl = owner->layoutDirection() == Qt::RightToLeft;
        currentOperation = rtl ? ResizeBottomLeft : ResizeBottomRight;
        const int o = owner->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, owner) / 2;
        anchor = QPoint(rtl ? o : owner->width() - o, owner->height() - o);
    }
    updateFrameCursor();
    const QPoint global = owner->mapToGlobal(anchor);
    QCursor::setPos(global);
    pressPosition = global;
    pressGeometry = owner->geometry();
    menuOperationActive = true;
    owner->setFocus();
    owner->grabMouse();
}

void FramelessDialogPrivate::endMenuOperation()
{
    // The operation follows the mouse without a button held; the next click or Escape ends it.
    menuOperationActive = false;
    owner->releaseMouse();
    currentOperation = NoOperation;
    updateFrameCursor();
}

void FramelessDialogPrivate::toggleStayOnTop(QAction* action)
{
    const bool visible = owner->isVisible();
    owner->setWindowFlag(Qt::WindowStaysOnTopHint, action->isChecked());
    if (visible)
        owner->show();
    if (action->isChecked())
        owner->raise();
    else
        owner->lower();
}

void FramelessDialogPrivate::showToolTip(QHelpEvent* help)
{
    if (hoveredSubControl != QStyle::SC_None)
        hoveredSubControl = subControlAt(help->pos());
    const QStyleOptionTitleBar option = makeTitleBarOption();
    if (owner->style()->styleHint(QStyle::SH_TitleBar_ShowToolTipsOnButtons, &option, owner) ||
        hoveredSubControl == QStyle::SC_None)
        return;
    QString text;
    switch (hoveredSubControl) {
    case QStyle::SC_TitleBarSysMenu:
        text = FramelessDialog::tr("Menu");
        break;
    case QStyle::SC_TitleBarMinButton:
        text = FramelessDialog::tr("Minimize");
        break;
    case QStyle::SC_TitleBarMaxButton:
        text = FramelessDialog::tr("Maximize");
        break;
    case QStyle::SC_TitleBarCloseButton:
        text = FramelessDialog::tr("Close");
        break;
    case QStyle::SC_TitleBarNormalButton:
        text = FramelessDialog::tr("Restore");
        break;
    case QStyle::SC_TitleBarShadeButton:
        text = FramelessDialog::tr("Shade");
        break;
    case QStyle::SC_TitleBarUnshadeButton:
        text = FramelessDialog::tr("Unshade");
        break;
    case QStyle::SC_TitleBarContextHelpButton:
        text = FramelessDialog::tr("Help");
        break;
    default:
        break;
    }
    const QRect area = owner->style()->subControlRect(QStyle::CC_TitleBar, &option, hoveredSubControl, owner);
    QToolTip::showText(help->globalPos(), text, owner, area);
}

QPainterPath FramelessDialogPrivate::roundedTopPath(const QRect& rect) const
{
    const qreal l = rect.left();
    const qreal t = rect.top();
    const qreal r = rect.left() + rect.width();
    const qreal b = rect.top() + rect.height() - 1;
    const qreal c = cornerRadius;
    QPainterPath path;
    path.moveTo(r, t + c);
    path.arcTo(QRectF(r - 2 * c, t, 2 * c, 2 * c), 0, 90);
    path.lineTo(l + c, t);
    path.arcTo(QRectF(l, t, 2 * c, 2 * c), 90, 90);
    path.lineTo(l, b);
    path.lineTo(r, b);
    path.closeSubpath();
    return path;
}

QPainterPath FramelessDialogPrivate::roundedBottomPath(const QRect& rect) const
{
    const qreal l = rect.left();
    const qreal t = rect.top();
    const qreal r = rect.left() + rect.width();
    const qreal b = rect.top() + rect.height();
    const qreal c = cornerRadius;
    QPainterPath path;
    path.moveTo(r, t);
    path.lineTo(l, t);
    path.lineTo(l, b - c);
    path.arcTo(QRectF(l, b - 2 * c, 2 * c, 2 * c), 180, 90);
    path.lineTo(r - c, b);
    path.arcTo(QRectF(r - 2 * c, b - 2 * c, 2 * c, 2 * c), 270, 90);
    path.closeSubpath();
    return path;
}

FramelessDialog::FramelessDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      d(new FramelessDialogPrivate(this))
{
    setObjectName(QStringLiteral("FramelessDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    d->buildSystemMenu();
    d->updateFrameConstraints();
    setAttribute(Qt::WA_Resized, false);
    d->titleBarPalette = d->titleBarPaletteFor();
    d->titleFont = font();
    d->menuIcon = windowIcon().isNull() ? style()->standardIcon(QStyle::SP_TitleBarMenuButton, nullptr, this)
                                        : windowIcon();
}

FramelessDialog::~FramelessDialog()
{
    delete d;
}

QSize FramelessDialog::sizeHint() const
{
    int margin = 0;
    int minimumWidth = 0;
    d->frameMetrics(&margin, &minimumWidth);
    return QSize(2 * margin, d->titleBarHeight() + margin).expandedTo(minimumSizeHint());
}

QSize FramelessDialog::minimumSizeHint() const
{
    if (isVisible())
        ensurePolished();
    if (isMinimized())
        return QSize(style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this), d->titleBarHeight());
    int margin = 0;
    int width = 0;
    d->frameMetrics(&margin, &width);
    int height = margin + d->titleBarHeight();
    if (layout() && layout()->minimumSize().isValid()) {
        width = qMax(width, layout()->minimumSize().width() + 2 * margin);
        height += layout()->minimumSize().height();
    }
    return QSize(width, height).expandedTo(QApplication::globalStrut());
}

QMenu* FramelessDialog::systemMenu() const
{
    return d->systemMenu;
}

void FramelessDialog::setSystemMenu(QMenu* menu)
{
    if (menu && menu == d->systemMenu) {
        qWarning("FramelessDialog::setSystemMenu: system menu is already set");
        return;
    }
    delete d->systemMenu.data();
    if (menu && menu->parent() != this)
        menu->setParent(this, menu->windowFlags());
    d->systemMenu = menu;
}

void FramelessDialog::ShowSystemMenu()
{
    // No window-system menu exists for a frameless window here: the dialog shows its own.
    if (!d->systemMenu)
        return;
    const QPoint at = isMaximized() && windowHandle() && windowHandle()->screen()
                          ? windowHandle()->screen()->availableGeometry().topLeft()
                          : geometry().topLeft();
    d->systemMenu->popup(at + QPoint(0, 30));
}

void FramelessDialog::UseNativeEvent(bool used)
{
    if (used == d->nativeMode)
        return;
    d->nativeMode = used;
    setMouseTracking(!used);
}

bool FramelessDialog::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange: {
        const bool wasResized = testAttribute(Qt::WA_Resized);
        d->currentOperation = NoOperation;
        d->pressedSubControl = d->hoveredSubControl = QStyle::SC_None;
        setContentsMargins(0, 0, 0, 0);
        d->updateFrameConstraints();
        d->updateFrameCursor();
        d->updateFrameMask();
        d->updateOperationRegions();
        d->updateSystemMenuActions();
        if (!wasResized && testAttribute(Qt::WA_Resized))
            setAttribute(Qt::WA_Resized, false);
        break;
    }
    case QEvent::WindowTitleChange:
    case QEvent::ModifiedChange:
        d->rebuildTitle();
        break;
    case QEvent::WindowIconChange:
        d->menuIcon = windowIcon().isNull()
                          ? style()->standardIcon(QStyle::SP_TitleBarMenuButton, nullptr, this)
                          : windowIcon();
        d->repaintTitleBar();
        break;
    case QEvent::PaletteChange:
        d->titleBarPalette = d->titleBarPaletteFor();
        break;
    case QEvent::LayoutRequest:
        d->updateFrameConstraints();
        break;
    case QEvent::LayoutDirectionChange:
        d->updateOperationRegions();
        break;
    case QEvent::FontChange:
        d->titleFont = font();
        break;
    case QEvent::StyleChange: {
        const bool minimized = isMinimized();
        const bool maximized = isMaximized();
        ensurePolished();
        setContentsMargins(0, 0, 0, 0);
        if (minimized || maximized)
            showNormal();
        d->updateFrameConstraints();
        resize(d->minimumFrameSize.expandedTo(size()));
        d->updateFrameMask();
        d->updateOperationRegions();
        if (minimized)
            showMinimized();
        else if (maximized)
            showMaximized();
        break;
    }
    case QEvent::WindowStateChange:
        if (d->resizeTimerId > 0) {
            killTimer(d->resizeTimerId);
            d->resizeTimerId = -1;
            d->updateOperationRegions();
        }
        d->updateFrameConstraints();
        update();
        break;
    case QEvent::ToolTip:
        d->showToolTip(static_cast<QHelpEvent*>(event));
        return true;
    case QEvent::KeyPress:
        if (d->menuOperationActive && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            d->endMenuOperation();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void FramelessDialog::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != d->resizeTimerId)
        return;
    killTimer(d->resizeTimerId);
    d->resizeTimerId = -1;
    d->updateOperationRegions();
}

void FramelessDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (d->menuOperationActive) {
        d->endMenuOperation();
        return;
    }
    if (d->currentOperation == NoOperation) {
        d->pressedSubControl = d->hoveredSubControl;
        if (d->pressedSubControl == QStyle::SC_TitleBarSysMenu)
            ShowSystemMenu();
        else
            d->repaintTitleBar();
        return;
    }
    d->updateFrameCursor();
    d->pressPosition = event->globalPos();
    if (d->resizeEnabled || d->moveEnabled)
        d->pressGeometry = geometry();
    // Let the window manager run the move or resize where it can; otherwise follow the mouse.
    QWindow* window = windowHandle();
    const FrameOperation operation = d->currentOperation;
    if (window && operation == MoveOperation && d->moveEnabled && window->startSystemMove())
        d->currentOperation = NoOperation;
    else if (window && IsResize(operation) && d->resizeEnabled &&
             window->startSystemResize(OperationEdges(operation)))
        d->currentOperation = NoOperation;
}

void FramelessDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (d->menuOperationActive)
        d->endMenuOperation();
    d->currentOperation = d->operationAt(event->pos());
    d->updateFrameCursor();
    d->hoveredSubControl = d->subControlAt(event->pos());
    if (d->pressedSubControl != QStyle::SC_None && d->pressedSubControl == d->hoveredSubControl)
        d->triggerSubControl();
    d->pressedSubControl = QStyle::SC_None;
    d->repaintTitleBar();
}

void FramelessDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (d->nativeMode) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    d->hoverUpdate(event->pos());
    if ((event->buttons() & Qt::LeftButton) || d->menuOperationActive) {
        const bool resize = IsResize(d->currentOperation) && d->resizeEnabled;
        const bool move = d->currentOperation == MoveOperation && d->moveEnabled;
        if (resize || move)
            d->dragTo(event->globalPos());
        return;
    }
    FrameOperation operation = d->operationAt(event->pos());
    if ((IsResize(operation) && !d->resizeEnabled) || (operation == MoveOperation && !d->moveEnabled))
        operation = NoOperation;
    d->currentOperation = operation;
    d->updateFrameCursor();
}

void FramelessDialog::paintEvent(QPaintEvent*)
{
    QStyleOptionTitleBar& option = d->cachedTitleBarOption;
    if (d->resizeTimerId == -1) {
        option = d->makeTitleBarOption();
    } else {
        option.rect = d->titleBarRect(option);
        d->elideTitle(option);
    }
    QStylePainter painter(this);
    const int m = d->shadowWidth;
    if (windowState() == Qt::WindowMaximized) {
        option.rect.adjust(-m, -m, m, -m);
        setAttribute(Qt::WA_TranslucentBackground, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().window());
        painter.drawRect(rect().adjusted(0, -4, 0, 4));
    } else {
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QRect inner = rect().adjusted(m, m, -m, -m);
        painter.fillPath(d->roundedTopPath(option.rect), palette().window());
        painter.fillPath(d->roundedBottomPath(QRect(option.rect.bottomLeft(), inner.bottomRight())),
                         palette().base());
        QPen border(palette().color(QPalette::ToolTipBase), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter.setPen(border);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, 5, 5, Qt::AbsoluteSize);
        for (int i = 0; i <= m; ++i) {
            const int inset = m - i;
            QPainterPath shadow;
            shadow.setFillRule(Qt::WindingFill);
            shadow.addRoundedRect(QRect(inset, inset, width() - 2 * inset, height() - 2 * inset), 5, 5);
            painter.setPen(QColor(0, 0, 0, int((9 - i) * (9 - i) * 0.9)));
            painter.drawPath(shadow);
        }
    }
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.state.setFlag(QStyle::State_Active, d->activeLook);
    if (!d->titleText.isEmpty())
        painter.setFont(d->titleFont);
    painter.drawComplexControl(QStyle::CC_TitleBar, option);
    const bool titleBorder = d->hasTitleBorder(option);
    if (isMinimized() && !titleBorder)
        return;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    if (!isMinimized() && !titleBorder)
        painter.setClipRect(rect().adjusted(0, d->titleBarHeight(option), 0, 0));
    painter.drawPrimitive(QStyle::PE_FrameWindow, frame);
}

void FramelessDialog::moveEvent(QMoveEvent*) {}

void FramelessDialog::resizeEvent(QResizeEvent*)
{
    d->updateFrameMask();
    if (!isVisible())
        return;
    if (d->resizeTimerId > 0)
        killTimer(d->resizeTimerId);
    else
        d->cachedTitleBarOption = d->makeTitleBarOption();
    d->resizeTimerId = startTimer(200, Qt::CoarseTimer);
}

void FramelessDialog::showEvent(QShowEvent* event)
{
    if (minimumWidth() == maximumWidth() || minimumHeight() == maximumHeight())
        UseNativeEvent(false);
    d->updateOperationRegions();
    QDialog::showEvent(event);
}
