#pragma once

// The body of a category box: one collapsible header row per category with the category's entry
// list under it, sized never to scroll, so the tree scrolls as a whole; a search field above the
// rows filters every category at once. Besides ordinary categories there is the scratchpad (always
// a list) and widget categories that show one embedded widget.

#include "widgets/components/category_box/category_box_interface.h"

#include <QListView>
#include <QStyledItemDelegate>
#include <QTreeWidget>

class CategoryListView;
class QTimer;
class SearchBox;

class CategoryTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    using Entry = CategoryBoxInterface::Entry;

    enum
    {
        CategoryKindRole = Qt::UserRole,       // 0 ordinary, 1 scratchpad, 2 widget category
        CategoryHeaderRole = Qt::UserRole + 2, // the header row is drawn
    };

    explicit CategoryTreeWidget(QWidget* parent = nullptr);
    ~CategoryTreeWidget() override;

    int categoryCount() const { return topLevelItemCount(); }
    QString categoryName(int index) const;
    int indexOfCategory(const QString& name) const;
    int categoryType(int index) const;
    int addCategory(const QString& name, int type);
    void removeCategory(int index);
    int entryCount(int index) const;
    Entry* entry(int index, int row) const;
    int addEntry(int index, Entry* entry);
    int insertEntry(int index, int row, Entry* entry);
    void removeEntry(int index, int row);
    Entry* currentEntry(int index) const;
    void setCurrentRow(int index, int row);
    bool hasSelection(int index) const;
    QList<Entry*> selectedEntries(int index) const;
    void setCategoryWidget(int index, QWidget* widget);
    QWidget* categoryWidget(int index) const;
    void setCategoryVisible(int index, bool visible);
    bool isCategoryVisible(int index) const;
    void setCategoryHeaderVisible(int index, bool visible);
    bool isCategoryHeaderVisible(int index) const;
    void setIconModeIconSize(const QSize& size);
    QSize iconModeIconSize() const { return iconSizeOfIcons; }
    void setIconModeSpacing(int spacing);
    int iconModeSpacing() const { return spacingOfIcons; }
    void setItemMargin(int margin);
    int itemMargin() const { return marginOfItems; }
    void setTextVisible(int index, bool visible);
    bool isTextVisible(int index) const;
    void setItemPanelVisible(int index, bool visible);
    bool isItemPanelVisible(int index) const;
    void setFilterVisible(bool visible);
    bool isFilterVisible() const;
    // A QLineEdit (or subclass) replaces the search box; null restores it.
    void setFilterWidget(QWidget* widget);
    QWidget* filterWidget() const { return filterField; }

    // The list of a category, for the box and tests.
    CategoryListView* listOf(int index) const;

public slots:
    void filter(QString text);
    void clearSelection(int category);
    void removeCurrentEntry(int category);
    void editCurrentEntry(int category);
    void updateSizeHint(int category);

signals:
    void pressed(int category, CategoryBoxInterface::Entry* entry);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private slots:
    void onListMode();
    void onIconMode();
    void onItemPressed(QTreeWidgetItem* item);
    void onDeleteScratchpad();
    void onScratchPadItemDeleted();
    void onLastScratchPadItemDeleted();

private:
    bool isValid(int index) const { return index >= 0 && index < topLevelItemCount(); }
    int kindOf(int index) const;
    // The list of a category that holds entries (not a widget category), or null.
    CategoryListView* entryList(int index) const;
    int scratchpadIndex() const;
    void createList(QTreeWidgetItem* row, QListView::ViewMode mode);
    void adjustRow(QTreeWidgetItem* row);
    void applyIconSettings(CategoryListView* list);
    void applyIconSettingsToAll();
    void applyViewMode();

    QTimer* scratchpadTimer = nullptr;
    bool iconMode = true;
    bool filterActive = false;
    bool placingFilter = false;
    QWidget* filterField;
    SearchBox* searchBox;
    QList<QTreeWidgetItem*> hiddenCategories;
    QSize iconSizeOfIcons{32, 32};
    int spacingOfIcons = 4;
    int marginOfItems = 2;
};

// Draws a category's header row: background, branch arrow and title; list rows draw as usual.
class CategoryDelegate : public QStyledItemDelegate
{
public:
    explicit CategoryDelegate(QTreeView* tree);
    ~CategoryDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QTreeView* tree;
};
