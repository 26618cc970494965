#include "widgets/dialogs/color_widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyleOptionFrame>
#include <qdrawutil.h>

namespace {

constexpr int kFrameOffset = 3;
constexpr int kColorOffset = 4;

// The mappings divide by the extent less one; a contents area of one pixel or less has a single
// point, which maps to the start of the range.
int Divisor(int extent)
{
    return qMax(1, extent);
}

} // namespace

ColorPickerPlate::ColorPickerPlate(QWidget* parent) : QFrame(parent)
{
    SetColor(150, 255);
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ColorPickerPlate::setCrossVisible(bool visible)
{
    if (crossVisible == visible)
        return;
    crossVisible = visible;
    update();
}

QSize ColorPickerPlate::sizeHint() const
{
    return QSize(preferredWidth + 2 * frameWidth(), preferredHeight + 2 * frameWidth());
}

QPoint ColorPickerPlate::pointOf(int h, int s) const
{
    const QRect r = contentsRect();
    return QPoint((360 - h) * (r.width() - 1) / 360, (255 - s) * (r.height() - 1) / 255);
}

int ColorPickerPlate::hueAt(int x) const
{
    return 360 - x * 360 / Divisor(contentsRect().width() - 1);
}

int ColorPickerPlate::saturationAt(int y) const
{
    return 255 - y * 255 / Divisor(contentsRect().height() - 1);
}

void ColorPickerPlate::SetColor(int h, int s)
{
    const int nh = qBound(0, h, 359);
    const int ns = qBound(0, s, 255);
    if (nh == hueValue && ns == saturationValue)
        return;
    QRect r(pointOf(hueValue, saturationValue), QSize(20, 20));
    hueValue = nh;
    saturationValue = ns;
    r = r.united(QRect(pointOf(hueValue, saturationValue), QSize(20, 20)));
    r.translate(contentsRect().x() - 9, contentsRect().y() - 9);
    repaint(r);
}

void ColorPickerPlate::pick(const QPoint& position)
{
    const QPoint p = position - contentsRect().topLeft();
    SetColor(hueAt(p.x()), saturationAt(p.y()));
    emit ColorChanged(hueValue, saturationValue);
}

void ColorPickerPlate::mousePressEvent(QMouseEvent* event)
{
    pick(event->pos());
}

void ColorPickerPlate::mouseMoveEvent(QMouseEvent* event)
{
    pick(event->pos());
}

void ColorPickerPlate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect r = contentsRect();
    painter.drawPixmap(r.topLeft(), background);
    if (!crossVisible)
        return;
    const QPoint pt = pointOf(hueValue, saturationValue) + r.topLeft();
    painter.setPen(Qt::black);
    painter.fillRect(pt.x() - 9, pt.y(), 20, 2, Qt::black);
    painter.fillRect(pt.x(), pt.y() - 9, 2, 20, Qt::black);
}

void ColorPickerPlate::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const int w = width() - 2 * frameWidth();
    const int h = height() - 2 * frameWidth();
    if (w <= 0 || h <= 0) {
        background = QPixmap();
        return;
    }
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            QColor colour;
            colour.setHsv(hueAt(x), saturationAt(y), 200, 255);
            line[x] = colour.rgb();
        }
    }
    background = QPixmap::fromImage(image);
}

ColorLuminancePicker::ColorLuminancePicker(QWidget* parent) : QWidget(parent)
{
    setMaximumWidth(20);
}

ColorLuminancePicker::~ColorLuminancePicker() = default;

int ColorLuminancePicker::valueAt(int y) const
{
    return 255 - (y - kColorOffset) * 255 / Divisor(height() - 9);
}

int ColorLuminancePicker::yOf(int v) const
{
    return kColorOffset + (255 - v) * (height() - 9) / 255;
}

void ColorLuminancePicker::pick(int y)
{
    const int v = valueAt(y);
    if (v == val)
        return;
    val = qBound(0, v, 255);
    pixmap.reset();
    repaint();
    emit ColorChanged(hue, sat, val);
}

void ColorLuminancePicker::mousePressEvent(QMouseEvent* event)
{
    pick(event->y());
}

void ColorLuminancePicker::mouseMoveEvent(QMouseEvent* event)
{
    pick(event->y());
}

void ColorLuminancePicker::SetColor(int h, int s, int v)
{
    val = v;
    hue = h;
    sat = s;
    pixmap.reset();
    repaint();
}

void ColorLuminancePicker::SetColor(int h, int s)
{
    SetColor(h, s, val);
    emit ColorChanged(h, s, val);
}

void ColorLuminancePicker::paintEvent(QPaintEvent*)
{
    const int w = width() - 5;
    if (w < 2)
        return;
    const QRect r(0, kFrameOffset, w, height() - 2 * kFrameOffset);
    const int wi = r.width() - 2;
    const int hi = r.height() - 2;
    if (wi <= 0 || hi <= 0)
        return;
    if (!pixmap || pixmap->size() != QSize(wi, hi)) {
        QImage image(wi, hi, QImage::Format_RGB32);
        for (int y = 0; y < hi; ++y) {
            const QRgb rgb = QColor::fromHsv(hue, sat, qBound(0, valueAt(y + kColorOffset), 255), 255).rgb();
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(line, line + wi, rgb);
        }
        pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(image));
    }
    QPainter painter(this);
    painter.drawPixmap(1, kColorOffset, *pixmap);
    qDrawShadePanel(&painter, r, palette(), true, 1, nullptr);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(palette().windowText());
    painter.eraseRect(w, 0, 5, height());
    const int y = yOf(val);
    const QPoint triangle[] = {{w, y}, {w + 5, y + 5}, {w + 5, y - 5}};
    painter.drawPolygon(triangle, 3);
}

ColorWell::ColorWell(int rows, int columns, const QRgb* colors, QWidget* parent)
    : QWidget(parent), colors(colors), rows(rows), columns(columns)
{
    setFocusPolicy(Qt::StrongFocus);
}

int ColorWell::rowAt(int y) const
{
    return (y - headerHeight) / cellHeight;
}

int ColorWell::columnAt(int x) const
{
    return isRightToLeft() ? columns - x / cellWidth - 1 : x / cellWidth;
}

int ColorWell::rowY(int row) const
{
    return row * cellHeight;
}

int ColorWell::columnX(int col) const
{
    return isRightToLeft() ? (columns - col - 1) * cellWidth : col * cellWidth;
}

QRect ColorWell::cellGeometry(int row, int col) const
{
    if (row < 0 || row >= rows || col < 0 || col >= columns)
        return QRect();
    return QRect(columnX(col), rowY(row) + headerHeight, cellWidth, cellHeight);
}

void ColorWell::updateCell(int row, int col)
{
    update(cellGeometry(row, col));
}

QSize ColorWell::sizeHint() const
{
    ensurePolished();
    return QSize(columns * cellWidth, rows * cellHeight).boundedTo(QSize(640, 480));
}

void ColorWell::setCurrent(int row, int col)
{
    if (row == curRow && col == curCol)
        return;
    if (row >= rows || col >= columns)
        return;
    moveMark(curRow, curCol, row, col);
    emit CurrentChanged(curRow, curCol);
}

void ColorWell::moveMark(int& markRow, int& markCol, int row, int col)
{
    if (row < 0 || col < 0)
        row = col = -1;
    const int oldRow = markRow;
    const int oldCol = markCol;
    markRow = row;
    markCol = col;
    updateCell(oldRow, oldCol);
    updateCell(markRow, markCol);
}

void ColorWell::setSelected(int row, int col)
{
    moveMark(selRow, selCol, row, col);
    if (selRow >= 0)
        emit Selected(selRow, selCol);
}

void ColorWell::mousePressEvent(QMouseEvent* event)
{
    // The title band, and the space below or right of the grid, pick nothing.
    if (event->y() < headerHeight || event->y() >= headerHeight + rows * cellHeight || event->x() < 0 ||
        event->x() >= columns * cellWidth)
        return;
    setCurrent(rowAt(event->y()), columnAt(event->x()));
}

void ColorWell::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    const QRect r = event->rect();
    int firstColumn = columnAt(r.x());
    int lastColumn = columnAt(r.x() + r.width());
    int firstRow = rowAt(r.y());
    int lastRow = rowAt(r.y() + r.height());
    if (isRightToLeft())
        std::swap(firstColumn, lastColumn);
    QPainter painter(this);
    painter.save();
    painter.drawText(QRectF(0, 0, width(), headerHeight), titleText, QTextOption());
    painter.restore();
    firstRow = qMax(0, firstRow);
    firstColumn = qMax(0, firstColumn);
    lastColumn = qMin(columns - 1, lastColumn);
    lastRow = qMin(rows - 1, lastRow);
    QRect cell(0, headerHeight, cellWidth, cellHeight);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstColumn; col <= lastColumn; ++col) {
            cell.translate(columnX(col), rowY(row));
            paintCell(&painter, row, col, cell);
            cell.translate(-columnX(col), -rowY(row));
        }
    }
}

void ColorWell::paintCell(QPainter* painter, int row, int col, const QRect& rect)
{
    const int margin = 3;
    QStyleOptionFrame frame;
    frame.initFrom(this);
    const int dfw = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.lineWidth = dfw;
    frame.midLineWidth = 1;
    frame.rect = rect.adjusted(margin, margin, -margin, -margin);
    frame.palette = palette();
    frame.state = QStyle::State_Enabled | QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, painter, this);
    if (row == curRow && col == curCol && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.palette = palette();
        focus.rect = rect;
        focus.state = QStyle::State_KeyboardFocusChange;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
    }
    paintCellContents(painter, row, col, frame.rect.adjusted(dfw, dfw, -dfw, -dfw));
}

void ColorWell::paintCellContents(QPainter* painter, int row, int col, const QRect& rect)
{
    painter->fillRect(rect, QColor(colors[row + col * rows]).rgb());
}

ColorShowLabel::ColorShowLabel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAcceptDrops(true);
}

void ColorShowLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    drawFrame(&painter);
    painter.fillRect(contentsRect() & event->rect(), col);
}
