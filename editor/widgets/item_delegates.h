#pragma once

// Delegates of single tree columns: CheckBoxDelegate shows a cell's check state as an icon (a
// second icon under the pointer); TextButtonDelegate shows, on hover, a small button after the
// text of column 0 that asks for the add-instance menu of that item.

#include <QIcon>
#include <QMap>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include <memory>

class QPushButton;

class CheckBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CheckBoxDelegate(QObject* parent = nullptr);

    void setIconSize(const QSize& size) { iconSize = size; }
    void setIcons(int column, const QIcon& icon, const QIcon& hoverIcon);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    QSize iconSize{16, 16};
    QMap<int, QIcon> icons;
    QMap<int, QIcon> hoverIcons;
};

class TextButtonDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TextButtonDelegate(QObject* parent = nullptr);
    ~TextButtonDelegate() override;

    void setIconSize(const QSize& size) { iconSize = size; }
    void setIcon(int column, const QIcon& icon) { icons[column] = icon; }
    // The number of cells whose button is remembered; rows that went are forgotten.
    int rememberedButtons() const { return int(buttonOptions.size()); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void watch(const QAbstractItemModel* model) const;
    void forgetRemovedRows() const;

    QSize iconSize{16, 16};
    QMap<int, QIcon> icons;
    std::unique_ptr<QPushButton> buttonWidget;
    // The last painted button of each cell: the rectangle and hover state a click is tested
    // against. Kept by persistent index, so the entries of removed rows can be dropped.
    mutable QMap<QPersistentModelIndex, QStyleOptionButton> buttonOptions;
    mutable QSet<const QAbstractItemModel*> watchedModels;
};
