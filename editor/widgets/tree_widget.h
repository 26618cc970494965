#pragma once

// Trees with a search field above their items. SearchableTreeItemView places a SearchBox over the
// items and hands its text to the virtual Filter; TreeWidget filters by a case-insensitive pattern
// on one column, or with the expanding filter that keeps the children of matches, and draws
// check-box and text-button columns.

#include "widgets/components/search_box.h"
#include "widgets/filter_placement.h"

#include <QHeaderView>
#include <QTreeWidget>

class CheckBoxDelegate;
class QAbstractItemView;
class QListWidget;
class TextButtonDelegate;

template <typename Tree> class SearchableTreeItemView : public Tree
{
public:
    explicit SearchableTreeItemView(QWidget* parent = nullptr) : Tree(parent), searchBox(new SearchBox(this))
    {
        searchWidget = searchBox;
        searchBox->setSearchHandler([this](const QString& text) { Filter(text); });
    }

    SearchBox* searchField() const { return searchBox; }
    void setSearchEnabled(bool enabled) { searchEnabled = enabled; }

protected:
    void updateGeometries() override
    {
        Tree::updateGeometries();
        if (!searchWidget || !searchEnabled || placing)
            return;
        placing = true;
        const filter_placement::Heights heights = filter_placement::Measure(searchWidget, this->header());
        QMargins margins = this->viewportMargins();
        if (filter_placement::Grow(margins, heights, QMargins(8, 6, 8, 6)))
            this->setViewportMargins(margins);
        filter_placement::Place(searchWidget, this->header(), this->viewport()->geometry(), heights);
        placing = false;
    }

    virtual void Filter(const QString&) {}

private:
    bool searchEnabled = true;
    QWidget* searchWidget;
    SearchBox* searchBox;
    bool placing = false;
};

class TreeWidget : public SearchableTreeItemView<QTreeWidget>
{
    Q_OBJECT

public:
    explicit TreeWidget(QWidget* parent = nullptr);
    ~TreeWidget() override;

    void setFilterColumn(int column) { filterColumn = column; }
    void setExpandingFilter(bool on) { expandingFilter = on; }
    void setCheckBoxColumn(int column, const QIcon& icon, const QIcon& hoverIcon);
    void setTextButtonColumn(int column, const QIcon& icon);

public slots:
    void Filter(const QString& text) override;

private:
    void filterByPattern(const QString& text);
    void filterExpanding(const QString& text);

    bool expandingFilter = false;
    int filterColumn = 0;
    CheckBoxDelegate* checkBoxDelegate;
    TextButtonDelegate* textButtonDelegate = nullptr;
};

// The list trees' filter: contains, or wildcards when the text holds "*" or "?", in any case;
// disabled hidden items stay hidden.
void FilterListWidget(QListWidget* list, const QString& text);

// Views over a sort-filter proxy filter by wildcard in any case; other views are left alone.
void FilterProxyView(QAbstractItemView* view, const QString& text);
