#pragma once

// Lays widgets out left to right and wraps them onto further lines when the width runs out, like
// words in a paragraph; the height it needs follows from the width it gets.

#include <QLayout>
#include <QList>
#include <QStyle>

class FlowLayout : public QLayout
{
public:
    // Negative spacings take the parent's (or the style's) spacing.
    FlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing);
    FlowLayout(int margin, int hSpacing, int vSpacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    // A negative index appends.
    void insertWidget(int index, QWidget* widget);
    void insertItem(int index, QLayoutItem* item);
    int horizontalSpacing() const;
    int verticalSpacing() const;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QLayoutItem* takeAt(int index) override;

private:
    int doLayout(const QRect& rect, bool measureOnly) const;
    int smartSpacing(QStyle::PixelMetric metric) const;
    bool checkWidget(QWidget* widget) const;

    QList<QLayoutItem*> items;
    int hSpace;
    int vSpace;
};
