#pragma once

// The editor's modal colour chooser: a hue and saturation plate, a value strip, standard and
// custom colour wells and a value editor. Every pick is reported at once (live preview); Cancel
// reports the colour the dialog started from. The sixteen custom colours persist in the user's
// settings.

#include "widgets/dialogs/frameless_dialog.h"

#include <QColor>
#include <QRgb>
#include <QSpinBox>

#include <memory>

class ColorDialogPrivate;
class ColorPicker;
class ColorShowLabel;
class QLineEdit;
class QLabel;

// A channel spin box, 0..255.
class QColSpinBox : public QSpinBox
{
public:
    explicit QColSpinBox(QWidget* parent) : QSpinBox(parent) { setRange(0, 255); }
};

// The value editor: a swatch and HSV, RGB and hexadecimal fields kept consistent. User edits are
// reported with ColorChanged; setRgb and setHsv from outside are not.
class ColorShower : public QWidget
{
    Q_OBJECT

public:
    explicit ColorShower(QWidget* parent = nullptr);

    void setHsv(int h, int s, int v);
    QColor currentColor() const { return current; }
    QRgb currentRgb() const { return rgb; }
    int currentAlpha() const;
    void retranslate();

signals:
    void ColorChanged(QRgb rgb);
    void CurrentColorChanged(QColor color);
    void MouseColorUpdate();

public slots:
    void setRgb(QRgb rgb);
    void RgbEnd();
    void HsvEnd();
    void HtmlEnd();

private:
    void fillRgb();
    void fillHsv();
    void hsvOfRgb();
    void show();
    void updateCurrentColor();

    int hue = 0;
    int sat = 0;
    int val = 255;
    QRgb rgb = 0xffffffff;
    QColor current = Qt::white;
    QLabel* hsbLabel;
    QLabel* rgbLabel;
    QLabel* htmlLabel;
    QColSpinBox* hueBox;
    QColSpinBox* satBox;
    QColSpinBox* valBox;
    QColSpinBox* redBox;
    QColSpinBox* greenBox;
    QColSpinBox* blueBox;
    QColSpinBox* alphaBox;
    QLineEdit* htmlEdit;
    ColorShowLabel* swatch;
    ColorPicker* picker;
};

class ColorDialog : public FramelessDialog
{
    Q_OBJECT

public:
    explicit ColorDialog(QWidget* parent = nullptr);
    ColorDialog(const QColor& initial, QWidget* parent = nullptr);
    ~ColorDialog() override;

    QColor currentColor() const;
    void setCurrentColor(const QColor& color);
    void applyRgb(QRgb rgb);
    // Puts the current colour into the next custom slot and stores that slot at once.
    void addCustomColor();

    void reject() override;

signals:
    void CurrentColorChanged(QColor color);

private:
    QColor initialColor;
    std::unique_ptr<ColorDialogPrivate> d;
};
