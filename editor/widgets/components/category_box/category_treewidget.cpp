#include "widgets/components/category_box/category_treewidget.h"

#include "Debug/SwitchableProfiler.h"
#include "widgets/components/category_box/category_listview.h"
#include "widgets/components/search_box.h"
#include "widgets/filter_placement.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QTimer>

namespace {
enum Kind
{
    Ordinary = 0,
    Scratchpad = 1,
    WidgetCategory = 2,
};
} // namespace

CategoryTreeWidget::CategoryTreeWidget(QWidget* parent) : QTreeWidget(parent), searchBox(new SearchBox(this))
{
    filterField = searchBox;
    setIndentation(0);
    setRootIsDecorated(false);
    setColumnCount(1);
    header()->hide();
    header()->setSectionResizeMode(QHeaderView::Stretch);
    setTextElideMode(Qt::ElideMiddle);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new CategoryDelegate(this));
    searchBox->setSearchHandler([this](const QString& text) { filter(text); });
    connect(this, &QTreeWidget::itemPressed, this, &CategoryTreeWidget::onItemPressed);
}

CategoryTreeWidget::~CategoryTreeWidget() = default;

QString CategoryTreeWidget::categoryName(int index) const
{
    return isValid(index) ? topLevelItem(index)->text(0) : QString();
}

int CategoryTreeWidget::indexOfCategory(const QString& name) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->text(0) == name)
            return i;
    return -1;
}

int CategoryTreeWidget::categoryType(int index) const
{
    return isValid(index) ? topLevelItem(index)->type() : -1;
}

int CategoryTreeWidget::kindOf(int index) const
{
    return isValid(index) ? topLevelItem(index)->data(0, CategoryKindRole).toInt() : -1;
}

CategoryListView* CategoryTreeWidget::listOf(int index) const
{
    QTreeWidgetItem* row = isValid(index) ? topLevelItem(index) : nullptr;
    if (!row || row->childCount() == 0)
        return nullptr;
    return qobject_cast<CategoryListView*>(itemWidget(row->child(0), 0));
}

CategoryListView* CategoryTreeWidget::entryList(int index) const
{
    return kindOf(index) == WidgetCategory ? nullptr : listOf(index);
}

int CategoryTreeWidget::scratchpadIndex() const
{
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        if (kindOf(i) == Scratchpad)
            return i;
    return -1;
}

int CategoryTreeWidget::addCategory(const QString& name, int type)
{
    QTreeWidgetItem* row = nullptr;
    if (type == 1) {
        const int existing = scratchpadIndex();
        if (existing >= 0) {
            row = topLevelItem(existing);
        } else {
            row = new QTreeWidgetItem(type);
            row->setText(0, tr("Scratchpad"));
            row->setData(0, CategoryKindRole, Scratchpad);
            addTopLevelItem(row);
            createList(row, QListView::ListMode);
        }
    } else if (type == 0) {
        row = new QTreeWidgetItem(type);
        row->setText(0, name);
        row->setData(0, CategoryKindRole, Ordinary);
        addTopLevelItem(row);
        createList(row, iconMode ? QListView::IconMode : QListView::ListMode);
    } else {
        row = new QTreeWidgetItem(type);
        row->setText(0, name.trimmed().isEmpty() ? tr("New Category") : name);
        row->setData(0, CategoryKindRole, WidgetCategory);
        addTopLevelItem(row);
        createList(row, QListView::ListMode);
    }
    row->setExpanded(true);
    row->setData(0, CategoryHeaderRole, true);
    const int index = indexOfTopLevelItem(row);
    applyIconSettings(listOf(index));
    adjustRow(row);
    return index;
}

void CategoryTreeWidget::createList(QTreeWidgetItem* row, QListView::ViewMode mode)
{
    auto* child = new QTreeWidgetItem;
    child->setFlags(Qt::ItemIsEnabled);
    row->addChild(child);
    auto* list = new CategoryListView(indexOfTopLevelItem(row), this);
    list->setViewMode(mode);
    if (row->data(0, CategoryKindRole).toInt() != WidgetCategory) {
        list->setDragEnabled(true);
        list->setAcceptDrops(false);
        list->addActions(parentWidget() ? parentWidget()->actions() : actions());
    }
    connect(list, &CategoryListView::pressed, this, &CategoryTreeWidget::pressed);
    setItemWidget(child, 0, list);
}

void CategoryTreeWidget::adjustRow(QTreeWidgetItem* row)
{
    if (!row || row->childCount() == 0)
        return;
    QTreeWidgetItem* child = row->child(0);
    auto* list = qobject_cast<CategoryListView*>(itemWidget(child, 0));
    if (!list)
        return;
    list->setFixedWidth(header()->width());
    list->doItemsLayout();
    const int height = qMax(list->contentsHeight(), 1);
    list->setFixedHeight(height);
    child->setSizeHint(0, QSize(-1, height - 1));
}

void CategoryTreeWidget::removeCategory(int index)
{
    if (isValid(index)) {
        hiddenCategories.removeAll(topLevelItem(index));
        delete takeTopLevelItem(index);
    }
}

int CategoryTreeWidget::entryCount(int index) const
{
    CategoryListView* list = entryList(index);
    return list ? list->entryCount(true) : 0;
}

CategoryTreeWidget::Entry* CategoryTreeWidget::entry(int index, int row) const
{
    CategoryListView* list = entryList(index);
    return list ? list->entry(true, row) : nullptr;
}

int CategoryTreeWidget::addEntry(int index, Entry* entry)
{
    CategoryListView* list = entryList(index);
    if (!list)
        return -1;
    const int row = list->addEntry(entry);
    adjustRow(topLevelItem(index));
    return row;
}

int CategoryTreeWidget::insertEntry(int index, int row, Entry* entry)
{
    CategoryListView* list = entryList(index);
    if (!list)
        return -1;
    const int at = list->insertEntry(row, entry);
    adjustRow(topLevelItem(index));
    return at;
}

void CategoryTreeWidget::removeEntry(int index, int row)
{
    if (CategoryListView* list = entryList(index); list && row < list->entryCount(true))
        list->removeEntry(true, row);
}

CategoryTreeWidget::Entry* CategoryTreeWidget::currentEntry(int index) const
{
    CategoryListView* list = entryList(index);
    return list ? list->currentEntry() : nullptr;
}

void CategoryTreeWidget::setCurrentRow(int index, int row)
{
    if (CategoryListView* list = entryList(index); list && row < list->entryCount(true))
        list->setCurrentRow(true, row);
}

bool CategoryTreeWidget::hasSelection(int index) const
{
    CategoryListView* list = entryList(index);
    return list && list->selectionModel()->hasSelection();
}

QList<CategoryTreeWidget::Entry*> CategoryTreeWidget::selectedEntries(int index) const
{
    QList<Entry*> selected;
    CategoryListView* list = entryList(index);
    if (!list)
        return selected;
    // The selection holds view rows; they are model rows only while no search is active.
    for (const QModelIndex& row : list->selectionModel()->selectedRows())
        if (Entry* entry = list->entryForIndex(!filterActive, row))
            selected.append(entry);
    return selected;
}

void CategoryTreeWidget::setCategoryWidget(int index, QWidget* widget)
{
    CategoryListView* list = listOf(index);
    if (!list)
        return;
    list->clear();
    auto* holder = new Entry(0);
    list->addEntry(holder);
    list->setEntryWidget(holder, widget);
    adjustRow(topLevelItem(index));
}

QWidget* CategoryTreeWidget::categoryWidget(int index) const
{
    if (kindOf(index) != WidgetCategory)
        return nullptr;
    CategoryListView* list = listOf(index);
    return list ? list->entryWidget(list->entry(true, 0)) : nullptr;
}

void CategoryTreeWidget::setCategoryVisible(int index, bool visible)
{
    if (!isValid(index))
        return;
    QTreeWidgetItem* row = topLevelItem(index);
    row->setHidden(!visible);
    if (visible)
        hiddenCategories.removeOne(row);
    else
        hiddenCategories.append(row);
}

bool CategoryTreeWidget::isCategoryVisible(int index) const
{
    return isValid(index) && !topLevelItem(index)->isHidden();
}

void CategoryTreeWidget::setCategoryHeaderVisible(int index, bool visible)
{
    if (!isValid(index))
        return;
    QTreeWidgetItem* row = topLevelItem(index);
    row->setData(0, CategoryHeaderRole, visible);
    row->setDisabled(visible);
    row->setExpanded(true);
}

bool CategoryTreeWidget::isCategoryHeaderVisible(int index) const
{
    return isValid(index) ? topLevelItem(index)->data(0, CategoryHeaderRole).toBool() : true;
}

void CategoryTreeWidget::setIconModeIconSize(const QSize& size)
{
    iconSizeOfIcons = size;
    applyIconSettingsToAll();
    updateGeometries();
}

void CategoryTreeWidget::setIconModeSpacing(int spacing)
{
    spacingOfIcons = spacing;
    applyIconSettingsToAll();
    updateGeometries();
}

void CategoryTreeWidget::setItemMargin(int margin)
{
    marginOfItems = margin;
    applyIconSettingsToAll();
    updateGeometries();
}

void CategoryTreeWidget::setTextVisible(int index, bool visible)
{
    if (CategoryListView* list = entryList(index))
        list->setTextVisible(visible);
}

bool CategoryTreeWidget::isTextVisible(int index) const
{
    CategoryListView* list = entryList(index);
    return list && list->isTextVisible();
}

void CategoryTreeWidget::setItemPanelVisible(int index, bool visible)
{
    if (CategoryListView* list = entryList(index))
        list->setItemPanelVisible(visible);
}

bool CategoryTreeWidget::isItemPanelVisible(int index) const
{
    CategoryListView* list = entryList(index);
    return list && list->isItemPanelVisible();
}

void CategoryTreeWidget::setFilterVisible(bool visible)
{
    if (filterField)
        filterField->setVisible(visible);
}

bool CategoryTreeWidget::isFilterVisible() const
{
    return filterField && filterField->isVisible();
}

void CategoryTreeWidget::setFilterWidget(QWidget* widget)
{
    if (filterField != searchBox) {
        if (auto* edit = qobject_cast<QLineEdit*>(filterField))
            disconnect(edit, &QLineEdit::textChanged, this, &CategoryTreeWidget::filter);
        filterField->deleteLater();
    }
    if (!widget) {
        filterField = searchBox;
        searchBox->show();
        return;
    }
    searchBox->hide();
    filterField = widget;
    widget->setParent(this);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        connect(edit, &QLineEdit::textChanged, this, &CategoryTreeWidget::filter);
    else
        qWarning("CategoryTreeWidget::setFilterWidget: the filter widget is no line edit.");
    updateGeometries();
}

void CategoryTreeWidget::applyIconSettings(CategoryListView* list)
{
    if (!list || list->viewMode() != QListView::IconMode)
        return;
    list->setIconModeIconSize(iconSizeOfIcons);
    list->setSpacing(spacingOfIcons);
    list->setItemMargin(marginOfItems);
}

void CategoryTreeWidget::applyIconSettingsToAll()
{
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        if (kindOf(i) == Ordinary)
            applyIconSettings(listOf(i));
}

void CategoryTreeWidget::applyViewMode()
{
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        if (kindOf(i) == WidgetCategory)
            continue;
        CategoryListView* list = listOf(i);
        const QListView::ViewMode mode =
            iconMode && kindOf(i) != Scratchpad ? QListView::IconMode : QListView::ListMode;
        if (list && list->viewMode() != mode) {
            list->setViewMode(mode);
            adjustRow(topLevelItem(i));
        }
    }
    updateGeometries();
}

void CategoryTreeWidget::filter(QString text)
{
    filterActive = !text.isEmpty();
    const QRegExp pattern =
        text.isEmpty() ? QRegExp() : QRegExp(text, Qt::CaseInsensitive, QRegExp::FixedString);
    bool changed = false;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (kindOf(i) == WidgetCategory || hiddenCategories.contains(topLevelItem(i)))
            continue;
        CategoryListView* list = listOf(i);
        if (!list)
            continue;
        const int before = list->entryCount(false);
        list->filter(pattern);
        const int after = list->entryCount(false);
        if (after == before)
            continue;
        const bool shown = text.isEmpty() || after > 0;
        setRowHidden(i, QModelIndex(), !shown);
        if (shown) {
            list->adjustSize();
            adjustRow(topLevelItem(i));
        }
        changed = true;
    }
    if (changed)
        updateGeometries();
}

void CategoryTreeWidget::clearSelection(int category)
{
    if (CategoryListView* list = entryList(category))
        list->clearSelection();
}

void CategoryTreeWidget::removeCurrentEntry(int category)
{
    if (CategoryListView* list = entryList(category))
        list->removeCurrentEntry();
}

void CategoryTreeWidget::editCurrentEntry(int category)
{
    if (CategoryListView* list = entryList(category))
        list->editCurrentEntry();
}

void CategoryTreeWidget::updateSizeHint(int category)
{
    const int kind = kindOf(category);
    if (kind != Scratchpad && kind != WidgetCategory)
        return;
    listOf(category)->updateSizeHint();
    adjustRow(topLevelItem(category));
    doItemsLayout();
}

void CategoryTreeWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        adjustRow(topLevelItem(i));
}

void CategoryTreeWidget::updateGeometries()
{
    QTreeView::updateGeometries();
    if (!filterField || filterField->isHidden() || placingFilter)
        return;
    placingFilter = true;
    const filter_placement::Heights heights = filter_placement::Measure(filterField, header());
    QMargins margins = viewportMargins();
    if (filter_placement::Grow(margins, heights, QMargins(8, 8, 8, 8)))
        setViewportMargins(margins);
    filter_placement::Place(filterField, header(), viewport()->geometry(), heights);
    placingFilter = false;
}

void CategoryTreeWidget::onListMode()
{
    iconMode = false;
    applyViewMode();
}

void CategoryTreeWidget::onIconMode()
{
    iconMode = true;
    applyViewMode();
}

void CategoryTreeWidget::onItemPressed(QTreeWidgetItem* item)
{
    if (item && !item->parent() && QGuiApplication::mouseButtons() == Qt::LeftButton)
        item->setExpanded(!item->isExpanded());
}

void CategoryTreeWidget::onDeleteScratchpad()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "CategoryTreeWidget::onDeleteScratchpad");
    const int index = scratchpadIndex();
    if (index >= 0)
        removeCategory(index);
}

void CategoryTreeWidget::onScratchPadItemDeleted()
{
    const int index = scratchpadIndex();
    if (index >= 0)
        adjustRow(topLevelItem(index));
}

void CategoryTreeWidget::onLastScratchPadItemDeleted()
{
    if (!scratchpadTimer) {
        scratchpadTimer = new QTimer(this);
        scratchpadTimer->setSingleShot(true);
        scratchpadTimer->setInterval(0);
        connect(scratchpadTimer, &QTimer::timeout, this, &CategoryTreeWidget::onDeleteScratchpad);
    }
    if (!scratchpadTimer->isActive())
        scratchpadTimer->start();
}

CategoryDelegate::CategoryDelegate(QTreeView* tree) : QStyledItemDelegate(tree), tree(tree) {}

CategoryDelegate::~CategoryDelegate() = default;

void CategoryDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.parent().isValid())
        option->state = QStyle::State_None;
}

void CategoryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    if (index.parent().isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    if (!index.data(CategoryTreeWidget::CategoryHeaderRole).toBool())
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(option.palette.alternateBase());
    painter->drawRect(option.rect);
    painter->restore();

    const QRect& r = option.rect;
    QStyleOptionViewItem branch;
    branch.rect = QRect(r.left() + 4, r.top() + (r.height() - 9) / 2, 9, 9);
    branch.palette = option.palette;
    branch.state = QStyle::State_Children;
    if (tree->isExpanded(index))
        branch.state |= QStyle::State_Open;
    tree->style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, tree);

    const QRect textRect(r.left() + 18, r.top(), r.width() - 22, r.height());
    const QString text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                       Qt::ElideMiddle, textRect.width());
    tree->style()->drawItemText(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, option.palette,
                                tree->isEnabled(), text, QPalette::NoRole);
}

QSize CategoryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.parent().isValid() || !index.data(CategoryTreeWidget::CategoryHeaderRole).toBool())
        return index.parent().isValid() ? QStyledItemDelegate::sizeHint(option, index) : QSize(1, 1);
    return QStyledItemDelegate::sizeHint(option, index) + QSize(2, 8);
}
