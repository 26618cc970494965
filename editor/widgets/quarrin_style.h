#pragma once

// The editor's Qt style: a proxy over "fusion" with the light and dark themes (a palette file and
// style sheets per theme), the title-bar icons and metrics of the frameless windows and a few
// drawing changes.

#include <QIcon>
#include <QProxyStyle>

#include <memory>

class QuarrinStylePrivate;
class QStyleOptionTab;

class QuarrinStyle : public QProxyStyle
{
    Q_OBJECT

public:
    enum Theme
    {
        Light = 1,
        Dark = 2,
    };

    QuarrinStyle();
    // A null base means "fusion".
    explicit QuarrinStyle(QStyle* base);
    ~QuarrinStyle() override;

    // Takes effect at the next palette and application polish.
    void setTheme(int theme);
    int theme() const;

    void setPaletteFile(int theme, const QString& path);
    QString paletteFile(int theme) const;
    // A new path re-polishes the application 10 ms later, if its theme is current then.
    void addStyleSheet(int theme, const QString& path);
    bool removeStyleSheet(int theme, const QString& path);
    QStringList styleSheets(int theme) const;

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    void polish(QApplication* app) override;
    void unpolish(QApplication* app) override;
    void polish(QPalette& palette) override;
    QPalette standardPalette() const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                           const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Fills the flared shape of a left-to-right tab; false for other options.
    bool PaintTabShape(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;

signals:
    void themeChanged();
    void styleSheetAdded();
    void styleSheetRemoved();

private:
    void drawTitleBar(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;

    std::unique_ptr<QuarrinStylePrivate> d;
};

// Normal and active states show path; the active, on state shows path + "-" + suffix.
QIcon MakeStateIcon(const QString& path, const QString& suffix);

namespace QuarrinTheme {
// Asks the window system for a dark window border. Linux window managers draw their own borders
// and Qt has no such call there, so a window gets the warning and false.
bool SetDarkBorderToWindow(QWidget* widget);
} // namespace QuarrinTheme
