#pragma once

// The painted pieces of the colour dialog: the hue and saturation plate, the value strip, the
// colour wells and the swatch. They know nothing of each other; the dialog wires them.

#include <QFrame>
#include <QPixmap>
#include <QRgb>

#include <memory>

class ColorPickerPlate : public QFrame
{
    Q_OBJECT

public:
    explicit ColorPickerPlate(QWidget* parent = nullptr);

    void setCrossVisible(bool visible);
    int hue() const { return hueValue; }
    int saturation() const { return saturationValue; }
    QSize sizeHint() const override;

public slots:
    void SetColor(int h, int s);

signals:
    void ColorChanged(int h, int s);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint pointOf(int h, int s) const;
    int hueAt(int x) const;
    int saturationAt(int y) const;
    void pick(const QPoint& position);

    int hueValue = 0;
    int saturationValue = 0;
    int preferredWidth = 220;
    int preferredHeight = 200;
    QPixmap background;
    bool crossVisible = true;
};

class ColorLuminancePicker : public QWidget
{
    Q_OBJECT

public:
    explicit ColorLuminancePicker(QWidget* parent = nullptr);
    ~ColorLuminancePicker() override;

    int value() const { return val; }

public slots:
    void SetColor(int h, int s, int v);
    void SetColor(int h, int s);

signals:
    void ColorChanged(int h, int s, int v);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int valueAt(int y) const;
    int yOf(int v) const;
    void pick(int y);

    std::unique_ptr<QPixmap> pixmap;
    // A strip used without an owner shows white until it is told a colour.
    int val = 255;
    int hue = -1;
    int sat = 0;
};

class ColorWell : public QWidget
{
    Q_OBJECT

public:
    // colors (column-major, rows x columns) stays owned by the caller.
    ColorWell(int rows, int columns, const QRgb* colors, QWidget* parent = nullptr);

    void setTitle(const QString& title) { titleText = title; }
    void setCurrent(int row, int col);
    void setSelected(int row, int col);
    QRect cellGeometry(int row, int col) const;
    void updateCell(int row, int col);
    int currentRow() const { return curRow; }
    int currentColumn() const { return curCol; }
    QSize sizeHint() const override;

signals:
    void Selected(int row, int col);
    void CurrentChanged(int row, int col);
    void ColorChanged(int index, QRgb color);

protected:
    virtual void paintCell(QPainter* painter, int row, int col, const QRect& rect);
    virtual void paintCellContents(QPainter* painter, int row, int col, const QRect& rect);
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Moves a marked cell (current or selected), repainting where it was and where it goes;
    // a negative row or column clears the mark.
    void moveMark(int& markRow, int& markCol, int row, int col);
    int rowAt(int y) const;
    int columnAt(int x) const;
    int rowY(int row) const;
    int columnX(int col) const;

    const QRgb* colors;
    QString titleText = QStringLiteral("not text");
    int rows;
    int columns;
    int cellWidth = 28;
    int cellHeight = 28;
    int headerHeight = 20;
    int curRow = -1;
    int curCol = -1;
    int selRow = -1;
    int selCol = -1;
};

class ColorShowLabel : public QFrame
{
    Q_OBJECT

public:
    explicit ColorShowLabel(QWidget* parent = nullptr);
    // Stored only: the caller repaints.
    void setColor(const QColor& color) { col = color; }

signals:
    void colorDropped(QRgb color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor col;
};
