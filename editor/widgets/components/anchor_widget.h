#pragma once

// A 3 x 3 anchor picker: left, centre or right across, top, centre or bottom down. The selected cell
// is filled with the text colour; a click on a cell selects it and reports it.

#include <QFrame>
#include <QMap>

class AnchorWidget : public QFrame
{
    Q_OBJECT

public:
    explicit AnchorWidget(QWidget* parent = nullptr);
    ~AnchorWidget() override;

    // Names that are no key ("Left", "Centre", "Right"; "Top", "Centre", "Bottom") select 0.
    void setHorizontal(const QString& name);
    void setVertical(const QString& name);
    void setAnchor(const QString& horizontal, const QString& vertical);
    void setSelection(int row, int column);
    int selectedRow() const { return row; }
    int selectedColumn() const { return column; }
    QRect cellRect(int row, int column) const;

signals:
    void SelectChanged(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int rowCount = 3;
    int columnCount = 3;
    int cellSize = 12;
    int row = -1;
    int column = -1;
    int offsetX = 0;
    int offsetY = 6;
    QMap<QString, int> horizontalNames{{"Left", 0}, {"Centre", 1}, {"Right", 2}};
    QMap<QString, int> verticalNames{{"Top", 0}, {"Centre", 1}, {"Bottom", 2}};
};
