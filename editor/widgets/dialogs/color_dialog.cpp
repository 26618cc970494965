#include "widgets/dialogs/color_dialog.h"

#include "widgets/components/color_picker.h"
#include "widgets/dialogs/color_widgets.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>

namespace {

constexpr int kCustomCount = 16;
constexpr int kStandardCount = 48;

// The user's custom colours: ~/.config/QtProject.conf (XDG) on this platform.
QSettings CustomColorSettings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("QtProject"), QString());
}

QString CustomColorKey(int index)
{
    return QStringLiteral("Qt/customColors/") + QString::number(index);
}

void SetQuietly(QSpinBox* box, int value)
{
    const QSignalBlocker blocker(box);
    box->setValue(value);
}

} // namespace

// The 16 custom colours followed by the 48 standard ones.
class ColorTable
{
public:
    ColorTable()
    {
        std::fill(table, table + kCustomCount, 0xffffffff);
        int k = kCustomCount;
        for (int g = 0; g < 4; ++g)
            for (int r = 0; r < 4; ++r)
                for (int b = 0; b < 3; ++b)
                    table[k++] = qRgb(r * 255 / 3, g * 255 / 3, b * 255 / 2);
        QSettings settings = CustomColorSettings();
        for (int i = 0; i < kCustomCount; ++i) {
            const QVariant value = settings.value(CustomColorKey(i));
            if (value.isValid())
                table[i] = value.toUInt();
        }
    }

    QRgb standard(int k) const { return k >= 0 && k < kStandardCount ? table[kCustomCount + k] : 0xffffffff; }
    QRgb custom(int i) const { return i >= 0 && i < kCustomCount ? table[i] : 0xffffffff; }
    // Written through to the settings, slot by slot: another dialog's additions stay.
    void setCustom(int i, QRgb colour)
    {
        if (i < 0 || i >= kCustomCount)
            return;
        table[i] = colour;
        CustomColorSettings().setValue(CustomColorKey(i), uint(colour));
    }
    const QRgb* customColors() const { return table; }
    const QRgb* standardColors() const { return table + kCustomCount; }

private:
    QRgb table[kCustomCount + kStandardCount];
};

class ColorDialogPrivate
{
public:
    int nextCustom = 0;
    ColorDialog* q = nullptr;
    ColorTable table;
    ColorWell* basicWell = nullptr;
    ColorWell* customWell = nullptr;
    ColorPickerPlate* plate = nullptr;
    ColorLuminancePicker* strip = nullptr;
    ColorShower* shower = nullptr;
    QColor current;
};

ColorShower::ColorShower(QWidget* parent)
    : QWidget(parent), hsbLabel(new QLabel(this)), rgbLabel(new QLabel(this)), htmlLabel(new QLabel(this)),
      hueBox(new QColSpinBox(this)), satBox(new QColSpinBox(this)), valBox(new QColSpinBox(this)),
      redBox(new QColSpinBox(this)), greenBox(new QColSpinBox(this)), blueBox(new QColSpinBox(this)),
      alphaBox(new QColSpinBox(this)), htmlEdit(new QLineEdit(this)), swatch(new ColorShowLabel(this)),
      picker(new ColorPicker(this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(grid->spacing(), grid->spacing(), grid->spacing(), grid->spacing());
    swatch->setMinimumWidth(60);
    grid->addWidget(swatch, 0, 0, 2, 1);
    grid->addWidget(picker, 1, 2);
    grid->addWidget(hsbLabel, 2, 0);
    hueBox->setRange(0, 359);
    grid->addWidget(hueBox, 3, 0);
    grid->addWidget(satBox, 3, 1);
    grid->addWidget(valBox, 3, 2);
    grid->addWidget(rgbLabel, 4, 0);
    grid->addWidget(redBox, 5, 0);
    grid->addWidget(greenBox, 5, 1);
    grid->addWidget(blueBox, 5, 2);
    auto* alphaLabel = new QLabel(this);
    alphaLabel->setBuddy(alphaBox);
    alphaLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(alphaLabel, 4, 1, 1, 3);
    alphaLabel->hide();
    SetQuietly(alphaBox, 255);
    grid->addWidget(alphaBox, 5, 4);
    alphaBox->hide();
    htmlLabel->setBuddy(htmlEdit);
    grid->addWidget(htmlLabel, 7, 0);
    grid->addWidget(htmlEdit, 8, 0, 1, 3);
    htmlEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("#([A-Fa-f0-9]{6}|[A-Fa-f0-9]{3})")), this));
    connect(swatch, &ColorShowLabel::colorDropped, this, &ColorShower::ColorChanged);
    connect(swatch, &ColorShowLabel::colorDropped, this, &ColorShower::setRgb);
    connect(picker, &ColorPicker::ColorUpdate, this, [this](const QColor& colour) {
        setRgb(colour.rgb());
        emit ColorChanged(colour.rgb());
    });
    for (QSpinBox* box : {hueBox, satBox, valBox})
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &ColorShower::HsvEnd);
    for (QSpinBox* box : {redBox, greenBox, blueBox, alphaBox})
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &ColorShower::RgbEnd);
    connect(htmlEdit, &QLineEdit::textEdited, this, &ColorShower::HtmlEnd);
    retranslate();
}

void ColorShower::retranslate()
{
    hsbLabel->setText(tr("HSB"));
    rgbLabel->setText(tr("RGB"));
    htmlLabel->setText(tr("HTML:"));
}

int ColorShower::currentAlpha() const
{
    return alphaBox->value();
}

void ColorShower::fillRgb()
{
    SetQuietly(redBox, qRed(rgb));
    SetQuietly(greenBox, qGreen(rgb));
    SetQuietly(blueBox, qBlue(rgb));
}

void ColorShower::fillHsv()
{
    SetQuietly(hueBox, hue);
    SetQuietly(satBox, sat);
    SetQuietly(valBox, val);
}

void ColorShower::hsvOfRgb()
{
    QColor(rgb).getHsv(&hue, &sat, &val);
}

void ColorShower::show()
{
    swatch->setColor(QColor(rgb));
    swatch->repaint();
}

void ColorShower::updateCurrentColor()
{
    const QColor old = current;
    current.setRgba(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), currentAlpha()));
    if (current != old)
        emit CurrentColorChanged(current);
}

void ColorShower::setRgb(QRgb value)
{
    const QColor c(value);
    rgb = c.rgb();
    hsvOfRgb();
    fillHsv();
    fillRgb();
    htmlEdit->setText(c.name());
    show();
    updateCurrentColor();
}

void ColorShower::setHsv(int h, int s, int v)
{
    if (h < -1 || s < 0 || s > 255 || v < 0 || v > 255)
        return;
    hue = h;
    sat = s;
    val = v;
    QColor c;
    c.setHsv(h, s, v, 255);
    rgb = c.rgb();
    fillHsv();
    fillRgb();
    htmlEdit->setText(c.name());
    show();
    updateCurrentColor();
}

void ColorShower::RgbEnd()
{
    rgb = qRgba(redBox->value(), greenBox->value(), blueBox->value(), alphaBox->value());
    hsvOfRgb();
    fillHsv();
    htmlEdit->setText(QColor(rgb).name());
    show();
    emit ColorChanged(rgb);
    updateCurrentColor();
}

void ColorShower::HsvEnd()
{
    hue = hueBox->value();
    sat = satBox->value();
    val = valBox->value();
    QColor c;
    c.setHsv(hue, sat, val, 255);
    rgb = c.rgb();
    fillRgb();
    htmlEdit->setText(c.name());
    show();
    emit ColorChanged(rgb);
    updateCurrentColor();
}

void ColorShower::HtmlEnd()
{
    QString text = htmlEdit->text();
    if (text.isEmpty())
        text = QStringLiteral("#000000");
    else if (text.size() < 7)
        text = QStringLiteral("%1%2").arg(text).arg(0, 7 - text.size(), 10, QLatin1Char('0'));
    QColor c;
    c.setNamedColor(text);
    if (!c.isValid())
        return;
    rgb = qRgba(c.red(), c.green(), c.blue(), currentAlpha());
    hsvOfRgb();
    fillHsv();
    fillRgb();
    show();
    emit ColorChanged(rgb);
    updateCurrentColor();
}

ColorDialog::ColorDialog(QWidget* parent) : ColorDialog(QColor(), parent) {}

ColorDialog::ColorDialog(const QColor& initial, QWidget* parent)
    : FramelessDialog(parent), initialColor(initial), d(std::make_unique<ColorDialogPrivate>())
{
    // Without an initial colour the dialog starts from white, and Cancel goes back to white.
    const QColor start =
        initial.isValid() ? QColor(initial.red(), initial.green(), initial.blue()) : QColor(Qt::white);
    if (!initialColor.isValid())
        initialColor = start;
    d->q = this;
    d->plate = new ColorPickerPlate(this);
    const QColor red(255, 0, 0);
    d->strip = new ColorLuminancePicker(this);
    d->shower = new ColorShower(this);
    auto* top = new QHBoxLayout;
    top->addWidget(d->plate);
    top->addWidget(d->strip);
    top->addWidget(d->shower);
    d->basicWell = new ColorWell(6, 8, d->table.standardColors(), this);
    d->customWell = new ColorWell(2, 8, d->table.customColors(), this);
    d->basicWell->setMinimumHeight(200);
    d->basicWell->setTitle(tr("Basic color"));
    d->customWell->setTitle(tr("Commonly used color"));
    auto* addLabel = new QLabel(tr("Add Common Colors"), this);
    auto* addButton = new QPushButton(this);
    addButton->setObjectName(QStringLiteral("btn_colorDialog_addColor"));
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(addLabel);
    addRow->addStretch(0);
    addRow->addWidget(addButton);
    auto* customColumn = new QVBoxLayout;
    customColumn->addWidget(d->customWell);
    customColumn->addLayout(addRow);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(d->basicWell);
    bottom->addLayout(customColumn);
    auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
    buttons->addButton(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok_button"));
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel_button"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addLayout(bottom, 1);
    main->addWidget(buttons, 0, Qt::AlignRight | Qt::AlignBottom);

    d->shower->setRgb(red.rgb());
    int h = 0, s = 0, v = 0;
    red.getHsv(&h, &s, &v);
    d->plate->blockSignals(true);
    d->plate->SetColor(h, s);
    d->plate->blockSignals(false);
    d->strip->SetColor(h, s, v);

    connect(addButton, &QPushButton::clicked, this, &ColorDialog::addCustomColor);
    connect(d->basicWell, &ColorWell::CurrentChanged, this,
            [this](int row, int col) { setCurrentColor(QColor(d->table.standard(row + col * 6))); });
    connect(d->customWell, &ColorWell::CurrentChanged, this,
            [this](int row, int col) { setCurrentColor(QColor(d->table.custom(row + col * 2))); });
    connect(d->plate, &ColorPickerPlate::ColorChanged, this,
            [this](int hue, int saturation) { d->strip->SetColor(hue, saturation); });
    connect(d->strip, &ColorLuminancePicker::ColorChanged, this, [this](int hue, int saturation, int value) {
        d->shower->setHsv(hue, saturation, value);
        d->plate->SetColor(hue, saturation);
        d->strip->SetColor(hue, saturation, value);
        d->current = d->shower->currentColor();
        emit CurrentColorChanged(d->current);
    });
    connect(d->shower, &ColorShower::ColorChanged, this, &ColorDialog::applyRgb);

    setCurrentColor(start);
    resize(490, 490);
    setWindowTitle(tr("Color"));
}

ColorDialog::~ColorDialog() = default;

QColor ColorDialog::currentColor() const
{
    return d->current;
}

void ColorDialog::setCurrentColor(const QColor& color)
{
    const QRgb rgb = color.rgb();
    d->shower->setRgb(rgb);
    applyRgb(rgb);
}

void ColorDialog::applyRgb(QRgb rgb)
{
    int h = 0, s = 0, v = 0;
    QColor(rgb).getHsv(&h, &s, &v);
    d->plate->SetColor(h, s);
    d->strip->SetColor(h, s, v);
    d->current = QColor(rgb);
    emit CurrentColorChanged(d->current);
}

void ColorDialog::addCustomColor()
{
    d->table.setCustom(d->nextCustom, d->shower->currentColor().rgb());
    d->customWell->update();
    d->nextCustom = (d->nextCustom + 1) % kCustomCount;
}

void ColorDialog::reject()
{
    d->current = initialColor;
    emit CurrentColorChanged(QColor(initialColor.red(), initialColor.green(), initialColor.blue()));
    QDialog::reject();
}
