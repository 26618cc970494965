#include "widgets/quarrin_style.h"

#include "widgets/style_resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QMessageBox>
#include <QMetaEnum>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSettings>
#include <QStaticText>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTextStream>
#include <QTimer>
#include <QWindow>
#include <qdrawutil.h>

class QuarrinStylePrivate
{
public:
    explicit QuarrinStylePrivate(QuarrinStyle* q) : q(q) {}

    QuarrinStyle* q;
    int theme = QuarrinStyle::Light;
    QHash<int, QStringList> styleSheets;
    QMap<int, QString> paletteFiles;
};

namespace {

const QString kStylePrefix = QStringLiteral(":/style/");

qreal DpiScaled(qreal value)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return value * dpi / 96.0;
}

QColor OutlineColor(const QPalette& palette)
{
    if (palette.window().style() == Qt::TexturePattern)
        return QColor(0, 0, 0, 160);
    return palette.window().color().darker(140);
}

const QColor kTopShadow(0, 0, 0, 18);

QIcon ResourceIcon(const QString& path, int small, int large)
{
    QIcon icon;
    icon.addFile(path, QSize(small, small), QIcon::Normal, QIcon::Off);
    icon.addFile(path, QSize(large, large), QIcon::Normal, QIcon::Off);
    return icon;
}

// Standard pixmaps drawn from our own images: icon path, icon sizes, and whether the pixmap form
// comes from the same image (else from the base style).
struct StandardImage
{
    QStyle::StandardPixmap which;
    const char* path;
    int small;
    int large;
    bool pixmap;
};

constexpr StandardImage kStandardImages[] = {
    {QStyle::SP_TitleBarMinButton, ":/window/window-min", 16, 32, true},
    {QStyle::SP_TitleBarMaxButton, ":/window/window-max", 16, 32, true},
    {QStyle::SP_TitleBarCloseButton, ":/window/window-close", 16, 32, true},
    {QStyle::SP_TitleBarNormalButton, ":/window/window-restore", 16, 32, true},
    {QStyle::SP_ToolBarHorizontalExtensionButton, ":/common/double-triangle-down", 12, 24, true},
    {QStyle::SP_DialogCloseButton, ":/window/window-close", 16, 32, false},
    {QStyle::SP_LineEditClearButton, ":/box/box-clear", 16, 32, true},
};

const StandardImage* FindStandardImage(QStyle::StandardPixmap which)
{
    for (const StandardImage& image : kStandardImages) {
        if (image.which == which)
            return &image;
    }
    return nullptr;
}

} // namespace

QuarrinStyle::QuarrinStyle() : QuarrinStyle(nullptr) {}

QuarrinStyle::QuarrinStyle(QStyle* base)
    : QProxyStyle(base ? base : QStyleFactory::create(QStringLiteral("fusion"))),
      d(std::make_unique<QuarrinStylePrivate>(this))
{
    InitStyleResources();
    setObjectName(QStringLiteral("QuarrinStyle"));
    addStyleSheet(Light, kStylePrefix + QStringLiteral("style.css"));
    addStyleSheet(Dark, kStylePrefix + QStringLiteral("style.css"));
    setPaletteFile(Light, kStylePrefix + QStringLiteral("light.palette"));
    setPaletteFile(Dark, kStylePrefix + QStringLiteral("dark.palette"));
}

QuarrinStyle::~QuarrinStyle() = default;

void QuarrinStyle::setTheme(int theme)
{
    if (d->theme == theme)
        return;
    d->theme = theme;
    emit themeChanged();
}

int QuarrinStyle::theme() const
{
    return d->theme;
}

void QuarrinStyle::setPaletteFile(int theme, const QString& path)
{
    d->paletteFiles.insert(theme, path);
}

QString QuarrinStyle::paletteFile(int theme) const
{
    return d->paletteFiles.value(theme);
}

void QuarrinStyle::addStyleSheet(int theme, const QString& path)
{
    QStringList& sheets = d->styleSheets[theme];
    if (sheets.contains(path))
        return;
    sheets.append(path);
    QTimer::singleShot(10, this, [this, theme] {
        if (d->theme == theme && qApp)
            polish(qApp);
    });
    emit styleSheetAdded();
}

bool QuarrinStyle::removeStyleSheet(int theme, const QString& path)
{
    auto it = d->styleSheets.find(theme);
    if (it == d->styleSheets.end() || !it->removeOne(path))
        return false;
    emit styleSheetRemoved();
    return true;
}

QStringList QuarrinStyle::styleSheets(int theme) const
{
    return d->styleSheets[theme];
}

void QuarrinStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QMessageBox*>(widget))
        widget->setAttribute(Qt::WA_StyledBackground, false);
}

void QuarrinStyle::unpolish(QWidget* widget)
{
    QProxyStyle::unpolish(widget);
}

void QuarrinStyle::polish(QApplication* app)
{
    if (!app)
        return;
    QStringList lines;
    for (const QString& path : d->styleSheets.value(d->theme)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qWarning().noquote() << "Can not open the file: " + path + ", error:" + file.errorString();
            continue;
        }
        QTextStream stream(&file);
        while (!stream.atEnd())
            lines.append(stream.readLine());
    }
    if (!lines.isEmpty())
        app->setStyleSheet(lines.join(QLatin1Char('\n')));
    QProxyStyle::polish(app);
}

void QuarrinStyle::unpolish(QApplication* app)
{
    QProxyStyle::unpolish(app);
}

void QuarrinStyle::polish(QPalette& palette)
{
    QSettings settings(d->paletteFiles.value(d->theme), QSettings::IniFormat);
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (int role = 0; role <= QPalette::PlaceholderText; ++role) {
        const char* key = roles.valueToKey(role);
        if (!key || !settings.contains(QLatin1String(key)))
            continue;
        QColor colour(settings.value(QLatin1String(key)).toString());
        const auto colourRole = static_cast<QPalette::ColorRole>(role);
        palette.setColor(colourRole, colour);
        colour.setAlphaF(0.0);
        palette.setColor(QPalette::Disabled, colourRole, colour);
    }
    QProxyStyle::polish(palette);
}

QPalette QuarrinStyle::standardPalette() const
{
    QPalette palette = baseStyle()->standardPalette();
    QColor disabled = palette.color(QPalette::Window);
    disabled.setAlphaF(0.3);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

void QuarrinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    switch (element) {
    case PE_FrameLineEdit: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->translate(0.5, 0.5);
        const bool focus = option->state & State_HasFocus;
        const QColor highlight = option->palette.color(QPalette::Highlight);
        painter->setPen(focus ? highlight : OutlineColor(option->palette));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(option->rect.adjusted(0, 0, -1, -1), 3, 3);
        if (focus) {
            QColor glow = highlight;
            glow.setAlpha(40);
            painter->setPen(glow);
            painter->drawRoundedRect(QRectF(option->rect.adjusted(1, 1, -2, -2)), 1.7, 1.7);
        }
        painter->setPen(kTopShadow);
        painter->drawLine(QPoint(option->rect.left() + 2, option->rect.top() + 1),
                          QPoint(option->rect.right() - 2, option->rect.top() + 1));
        painter->restore();
        break;
    }
    case PE_FrameWindow:
        if (widget && (widget->windowFlags() & Qt::FramelessWindowHint))
            return;
        break;
    case PE_IndicatorToolBarSeparator: {
        const QPen old = painter->pen();
        painter->setPen(option->palette.window().color().darker(114));
        const QRect& r = option->rect;
        const int margin = r.height() / 8;
        if (option->state & State_Horizontal)
            painter->drawLine(r.center().x(), r.top() + margin, r.center().x(), r.bottom() - margin);
        else
            painter->drawLine(r.left() + margin, r.center().y(), r.right() - margin, r.center().y());
        painter->setPen(old);
        break;
    }
    case PE_IndicatorTabClose:
        // The first tab is permanent: its close button never shows.
        if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            if (auto* bar = qobject_cast<QTabBar*>(button->parentWidget())) {
                const auto side = static_cast<QTabBar::ButtonPosition>(
                    proxy()->styleHint(SH_TabBar_CloseButtonPosition, nullptr, bar));
                if (QWidget* first = bar->tabButton(0, side)) {
                    first->hide();
                    first->resize(1, first->height());
                }
            }
        }
        break;
    case PE_PanelMenu:
        qDrawPlainRect(painter, option->rect, option->palette.color(QPalette::ToolTipBase), 1,
                       &option->palette.dark());
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void QuarrinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    switch (element) {
    case CE_MenuItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            QStyleOptionMenuItem copy = *item;
            const bool checkMark =
                item->checkType != QStyleOptionMenuItem::NotCheckable && item->icon.isNull();
            if (checkMark)
                copy.checkType = QStyleOptionMenuItem::NotCheckable;
            copy.palette.setColor(QPalette::Highlight, copy.palette.color(QPalette::Mid));
            QProxyStyle::drawControl(element, &copy, painter, widget);
            if (checkMark && item->checked) {
                const int column =
                    qMax(int(item->rect.height() * 0.79), qMax(item->maxIconWidth, int(DpiScaled(18))));
                const qreal margin = DpiScaled(2.0);
                const qreal side = column - 2 * margin;
                QRect box =
                    QRectF(item->rect.left() + margin + 3.0, item->rect.center().y() - side / 2, side, side)
                        .toRect();
                box.setWidth(box.height());
                box = visualRect(item->direction, item->rect, box);
                const int iconSize = proxy()->pixelMetric(PM_SmallIconSize);
                const QPixmap mark = QIcon(QStringLiteral(":/action/menu/menu-checked")).pixmap(iconSize);
                proxy()->drawItemPixmap(painter, box, Qt::AlignCenter, mark);
            }
            return;
        }
        break;
    case CE_MenuBarItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            QStyleOptionMenuItem copy = *item;
            const QColor base = copy.palette.color(QPalette::Base);
            copy.palette.setColor(QPalette::Highlight, base);
            copy.palette.setBrush(QPalette::Base, copy.palette.dark());
            copy.state |= State_Sunken;
            if (copy.state & State_Selected) {
                copy.palette.setColor(QPalette::Highlight, base);
                copy.palette.setColor(QPalette::HighlightedText, copy.palette.color(QPalette::Text));
            }
            QProxyStyle::drawControl(element, &copy, painter, widget);
            return;
        }
        break;
    case CE_RubberBand:
        if (qstyleoption_cast<const QStyleOptionRubberBand*>(option)) {
            QColor fill = option->palette.color(QPalette::Highlight);
            fill.setAlphaF(0.7);
            painter->save();
            painter->setBrush(fill);
            painter->setPen(Qt::NoPen);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QRect QuarrinStyle::subElementRect(SubElement element, const QStyleOption* option,
                                   const QWidget* widget) const
{
    return QProxyStyle::subElementRect(element, option, widget);
}

void QuarrinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const
{
    if (control == CC_TitleBar && qstyleoption_cast<const QStyleOptionTitleBar*>(option)) {
        drawTitleBar(option, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void QuarrinStyle::drawTitleBar(const QStyleOptionComplex* complex, QPainter* painter,
                                const QWidget* widget) const
{
    const auto* option = qstyleoption_cast<const QStyleOptionTitleBar*>(complex);
    const Qt::WindowFlags flags = option->titleBarFlags;
    const Qt::WindowStates state = Qt::WindowStates(option->titleBarState);
    painter->setPen(QPen(option->palette.midlight(), 1, Qt::SolidLine));
    painter->setBrush(option->palette.window());

    if (option->subControls & SC_TitleBarLabel) {
        const QRect label = proxy()->subControlRect(CC_TitleBar, option, SC_TitleBarLabel, widget);
        painter->setPen(option->palette.color(QPalette::WindowText));
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::WrapAnywhere);
        textOption.setTextDirection(option->direction);
        textOption.setAlignment(QStyle::visualAlignment(option->direction, Qt::AlignLeft | Qt::AlignVCenter));
        QStaticText text(option->text);
        // Window titles are plain text: a title built from a file or server name never renders markup.
        text.setTextFormat(Qt::PlainText);
        text.setTextOption(textOption);
        text.setTextWidth(label.width());
        painter->drawStaticText(label.x() + 8, label.y() + 10, text);
    }

    const bool toolOrDock =
        (flags & Qt::WindowType_Mask) == Qt::Tool || (widget && widget->inherits("QDockWidget"));
    struct Button
    {
        SubControl control;
        bool shown;
        StandardPixmap icon;
    };
    const bool minimized = state & Qt::WindowMinimized;
    const bool maximized = state & Qt::WindowMaximized;
    const Button buttons[] = {
        {SC_TitleBarCloseButton, bool(flags & Qt::WindowSystemMenuHint),
         toolOrDock ? SP_DockWidgetCloseButton : SP_TitleBarCloseButton},
        {SC_TitleBarMaxButton, (flags & Qt::WindowMaximizeButtonHint) && !maximized, SP_TitleBarMaxButton},
        {SC_TitleBarMinButton, (flags & Qt::WindowMinimizeButtonHint) && !minimized, SP_TitleBarMinButton},
        {SC_TitleBarNormalButton,
         ((flags & Qt::WindowMinimizeButtonHint) && minimized) ||
             ((flags & Qt::WindowMaximizeButtonHint) && maximized),
         SP_TitleBarNormalButton},
        {SC_TitleBarShadeButton, (flags & Qt::WindowShadeButtonHint) && !minimized, SP_TitleBarShadeButton},
        {SC_TitleBarUnshadeButton, (flags & Qt::WindowShadeButtonHint) && minimized,
         SP_TitleBarUnshadeButton},
        {SC_TitleBarContextHelpButton, bool(flags & Qt::WindowContextHelpButtonHint),
         SP_TitleBarContextHelpButton},
    };
    for (const Button& button : buttons) {
        if (!(option->subControls & button.control) || !button.shown)
            continue;
        const QRect rect = proxy()->subControlRect(CC_TitleBar, option, button.control, widget);
        const bool pressed = (option->activeSubControls & button.control) && (option->state & State_Sunken);
        QStyleOptionTitleBar copy = *option;
        QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
        const QPixmap pixmap =
            proxy()->standardIcon(button.icon, &copy, widget).pixmap(window, QSize(12, 12));
        QStyleOptionButton panel;
        if (widget)
            panel.initFrom(widget);
        panel.text = option->text;
        panel.icon = option->icon;
        panel.palette = option->palette;
        panel.fontMetrics = option->fontMetrics;
        panel.iconSize = QSize(12, 12);
        panel.features = QStyleOptionButton::Flat;
        panel.rect = rect;
        panel.state =
            (panel.state & ~(State_Sunken | State_Raised)) | (pressed ? State_Sunken : State_Raised);
        proxy()->drawPrimitive(PE_PanelButtonTool, &panel, painter, widget);
        painter->save();
        if (pressed)
            painter->translate(proxy()->pixelMetric(PM_ButtonShiftHorizontal, option, widget),
                               proxy()->pixelMetric(PM_ButtonShiftVertical, option, widget));
        proxy()->drawItemPixmap(painter, rect, Qt::AlignCenter, pixmap);
        painter->restore();
    }

    if ((option->subControls & SC_TitleBarSysMenu) && (flags & Qt::WindowSystemMenuHint)) {
        const QRect rect = proxy()->subControlRect(CC_TitleBar, option, SC_TitleBarSysMenu, widget);
        if (!option->icon.isNull()) {
            option->icon.paint(painter, rect);
        } else {
            const int size = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
            const QPixmap pixmap = proxy()->standardIcon(SP_TitleBarMenuButton, option, widget).pixmap(size);
            proxy()->drawItemPixmap(painter, rect, Qt::AlignCenter, pixmap);
        }
    }
}

QRect QuarrinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl subControl, const QWidget* widget) const
{
    QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
    const auto* titleBar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
    if (control != CC_TitleBar || !titleBar)
        return rect;
    const Qt::WindowFlags flags = titleBar->titleBarFlags;
    const int delta = titleBar->rect.height() - 2;
    switch (subControl) {
    case SC_TitleBarMinButton:
    case SC_TitleBarMaxButton:
    case SC_TitleBarCloseButton:
    case SC_TitleBarNormalButton:
    case SC_TitleBarShadeButton:
    case SC_TitleBarUnshadeButton:
    case SC_TitleBarContextHelpButton:
        rect.setBottom(rect.bottom() - 2);
        break;
    case SC_TitleBarSysMenu:
        if (flags & Qt::WindowSystemMenuHint) {
            const int side = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
            rect = alignedRect(option->direction, Qt::AlignCenter, QSize(side, side), rect);
        }
        break;
    case SC_TitleBarLabel:
        if (flags & (Qt::WindowTitleHint | Qt::WindowSystemMenuHint)) {
            rect = option->rect.adjusted(-2, -2, 10, 0);
            if (flags & Qt::WindowSystemMenuHint)
                rect.adjust(delta, 0, -delta, 0);
            for (Qt::WindowType hint : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                        Qt::WindowShadeButtonHint, Qt::WindowContextHelpButtonHint}) {
                if (flags & hint)
                    rect.adjust(0, 0, -delta, 0);
            }
        }
        break;
    default:
        break;
    }
    return rect;
}

int QuarrinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_TitleBarHeight: {
        const auto* titleBar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
        if (!titleBar)
            return int(DpiScaled(18));
        const int fontHeight = widget ? widget->fontMetrics().height() : titleBar->fontMetrics.height();
        if ((titleBar->titleBarFlags & Qt::WindowType_Mask) == Qt::Tool)
            return qMax(fontHeight, 16);
        if (widget && widget->inherits("QDockWidget"))
            return qMax(fontHeight, int(DpiScaled(13)));
        return qMax(fontHeight, 32);
    }
    case PM_ScrollView_ScrollBarOverlap:
        return 1;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize QuarrinStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const
{
    switch (type) {
    case CT_MenuBarItem:
        return size.expandedTo(QSize(56, 24));
    case CT_TabBarTab:
        return QSize(qMin(size.width(), 200), size.height());
    case CT_TabWidget:
        return size;
    case CT_ItemViewItem:
        if (widget && widget->objectName() == QLatin1String("working_view_list_widget"))
            return QSize(widget->width() - 20, 24);
        break;
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int QuarrinStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_ComboBox_Popup:
    case SH_TitleBar_ShowToolTipsOnButtons:
        return 0;
    case SH_Slider_AbsoluteSetButtons:
        return Qt::LeftButton | Qt::MiddleButton | Qt::RightButton;
    case SH_ToolTip_WakeUpDelay:
        return 50;
    case SH_ToolTip_FallAsleepDelay:
        return 2000;
    case SH_WindowFrame_Mask:
        if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData)) {
            // Rounds the two top corners: the rows of pixels cut away at each corner.
            const QRect r = option->rect;
            QRegion region(r);
            const QRect cuts[] = {{0, 0, 5, 1}, {0, 1, 3, 1}, {0, 2, 2, 1}, {0, 3, 1, 2}};
            for (const QRect& cut : cuts) {
                region -= cut.translated(r.left(), r.top());
                region -= QRect(r.right() - cut.width() + 1, r.top() + cut.y(), cut.width(), cut.height());
            }
            mask->region = region;
            return 1;
        }
        break;
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QPixmap QuarrinStyle::standardPixmap(StandardPixmap which, const QStyleOption* option,
                                     const QWidget* widget) const
{
    const StandardImage* image = FindStandardImage(which);
    if (image && image->pixmap)
        return QPixmap(QLatin1String(image->path));
    return QProxyStyle::standardPixmap(which, option, widget);
}

QIcon QuarrinStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                 const QWidget* widget) const
{
    if (const StandardImage* image = FindStandardImage(which))
        return ResourceIcon(QLatin1String(image->path), image->small, image->large);
    return QProxyStyle::standardIcon(which, option, widget);
}

bool QuarrinStyle::PaintTabShape(const QStyleOption* option, QPainter* painter, const QWidget*) const
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (!tab || tab->direction == Qt::RightToLeft)
        return false;
    const bool selected = tab->state & State_Selected;
    const qreal h = tab->rect.height();
    const qreal w = tab->rect.width();
    const qreal r = tab->rect.height() / 3;
    QPainterPath path;
    path.moveTo(0, h - 2);
    path.quadTo(r / 2, h, r / 2, 2 * r);
    path.lineTo(r / 2, r);
    path.quadTo(r / 2, 0, r, 0);
    path.lineTo(w - r, 0);
    path.quadTo(w - r / 2, 0, w - r / 2, r);
    path.lineTo(w - r / 2, 2 * r);
    path.quadTo(w - r / 2, h, w, h - 2);
    if (!selected)
        path.lineTo(0, h - 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(selected ? tab->palette.window() : tab->palette.dark());
    painter->translate(tab->rect.topLeft());
    painter->drawPath(path);
    painter->restore();
    return true;
}

QIcon MakeStateIcon(const QString& path, const QString& suffix)
{
    QIcon icon;
    const QSize size(32, 32);
    icon.addFile(path, size, QIcon::Normal, QIcon::Off);
    icon.addFile(path, size, QIcon::Active, QIcon::Off);
    icon.addFile(path + QLatin1Char('-') + suffix, size, QIcon::Active, QIcon::On);
    return icon;
}

namespace QuarrinTheme {

bool SetDarkBorderToWindow(QWidget* widget)
{
    if (!widget || !widget->isWindow())
        return false;
    // The window manager owns the border on this platform; there is no attribute to set.
    qWarning("%s: Unable to set dark window border.", "QuarrinTheme::SetDarkBorderToWindow");
    return false;
}

} // namespace QuarrinTheme
