#pragma once

// A panel page listing entries in named, collapsible categories under a search field: the category
// tree with an optional top row, the page's centred overlay (shown while there is no category),
// and the box-level signals.

#include "widgets/components/category_box/category_box_interface.h"

class CategoryTreeWidget;
class QVBoxLayout;

class CategoryBox : public CategoryBoxInterface
{
    Q_OBJECT

public:
    explicit CategoryBox(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CategoryBox() override;

    int categoryCount() const override;
    QString categoryName(int index) const override;
    int indexOfCategory(const QString& name) const override;
    int addCategory(const QString& name, int type) override;
    void removeCategory(int index) override;
    int entryCount(int category) const override;
    Entry* entry(int category, int row) const override;
    int addEntry(int category, Entry* entry) override;
    int insertEntry(int category, int row, Entry* entry) override;
    void removeEntry(int category, int row) override;

    int lastPressedCategory() const { return lastPressed; }
    int categoryType(int category) const;
    Entry* currentEntry(int category) const;
    void setCurrentRow(int category, int row);
    bool hasSelection(int category) const;
    QList<Entry*> selectedEntries(int category) const;
    void setCategoryWidget(int category, QWidget* widget);
    QWidget* categoryWidget(int category) const;
    void setCategoryVisible(int category, bool visible);
    bool isCategoryVisible(int category) const;
    void setCategoryHeaderVisible(int category, bool visible);
    bool isCategoryHeaderVisible(int category) const;
    void setTextVisible(int category, bool visible);
    bool isTextVisible(int category) const;
    void setItemPanelVisible(int category, bool visible);
    bool isItemPanelVisible(int category) const;
    void setIconModeIconSize(const QSize& size);
    QSize iconModeIconSize() const;
    void setIconModeSpacing(int spacing);
    int iconModeSpacing() const;
    void setItemMargin(int margin);
    int itemMargin() const;
    void setFilterVisible(bool visible);
    bool isFilterVisible() const;
    void setFilterWidget(QWidget* widget);
    QWidget* filterWidget() const;
    void setTopWidget(QWidget* widget);
    QWidget* topWidget() const { return top; }

    CategoryTreeWidget* treeWidget() const { return tree; }

public slots:
    void clearSelection(int category);
    void removeCurrentEntry(int category);
    void editCurrentEntry(int category);
    void updateSizeHint(int category);

signals:
    void visibleChanged(bool visibled, bool spontaneous);
    void pressed(int category, CategoryBoxInterface::Entry* entry);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void onMousePress(int category, CategoryBoxInterface::Entry* entry);
    void onViewItemChanged();

private:
    QVBoxLayout* column;
    QWidget* top = nullptr;
    CategoryTreeWidget* tree;
    int lastPressed = -1;
};
