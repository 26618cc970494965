#pragma once

// The entries of one category of a category box: an icon or list view over the category's entry
// model and its text filter, drawn as cards, single selection, drag only, the box's actions as its
// context menu. A category's only entry can be replaced by an arbitrary widget.

#include "widgets/components/category_box/category_box_interface.h"

#include <QListView>
#include <QRegExp>

class CategoryListViewModel;
class FilterProxyModel;
class GridViewItemDelegate;

class CategoryListView : public QListView
{
    Q_OBJECT

public:
    using Entry = CategoryBoxInterface::Entry;

    CategoryListView(int category, QWidget* parent);
    ~CategoryListView() override;

    CategoryListViewModel* sourceModel() const { return entries; }
    FilterProxyModel* proxyModel() const { return proxy; }

    // A true sourceRow counts rows in the model (all entries), false in the view (visible ones).
    int entryCount(bool source) const;
    Entry* entryForIndex(bool source, const QModelIndex& index) const;
    Entry* entry(bool sourceRow, int row) const;
    void removeEntry(bool sourceRow, int row);
    Entry* takeEntry(bool sourceRow, int row);
    Entry* currentEntry() const;
    int currentRow() const { return currentIndex().row(); }
    void setCurrentRow(bool sourceRow, int row);
    int addEntry(Entry* entry);
    int insertEntry(int row, Entry* entry);
    bool containsText(const QString& text) const;
    bool containsEntry(Entry* entry) const;
    // The height of all laid-out items: the tree sizes the view to it so that it never scrolls.
    int contentsHeight() const { return contentsSize().height(); }
    void setEntryWidget(Entry* entry, QWidget* widget);
    QWidget* entryWidget(Entry* entry) const;

    // Ignored outside 16 x 16 .. 96 x 96.
    void setIconModeIconSize(const QSize& size);
    QSize iconModeIconSize() const { return iconModeSize; }
    void setTextVisible(bool visible);
    bool isTextVisible() const { return textVisible; }
    void setItemPanelVisible(bool visible);
    bool isItemPanelVisible() const;
    void setItemMargin(int margin);
    int itemMargin() const;

public slots:
    void filter(QRegExp re);
    void removeCurrentEntry();
    void editCurrentEntry();
    void clear();
    void updateSizeHint();

signals:
    void scratchPadChanged();
    void pressed(int category, CategoryBoxInterface::Entry* entry);
    void itemChanged(CategoryBoxInterface::Entry* entry);
    void itemRemoved();
    void lastItemRemoved();

private slots:
    void onPressed(QModelIndex index);
    void onItemChanged(QModelIndex topLeft, QModelIndex bottomRight, QVector<int> roles);

private:
    int sourceRowOf(bool sourceRow, int row) const;

    FilterProxyModel* proxy;
    CategoryListViewModel* entries;
    GridViewItemDelegate* delegate;
    bool textVisible = false;
    QSize minIconSize{16, 16};
    QSize maxIconSize{96, 96};
    QSize iconModeSize{32, 32};
};
