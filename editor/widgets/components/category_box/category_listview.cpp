#include "widgets/components/category_box/category_listview.h"

#include "widgets/components/category_box/category_list_model.h"
#include "widgets/grid_view_item_delegate.h"

CategoryListView::CategoryListView(int category, QWidget* parent)
    : QListView(parent), proxy(new FilterProxyModel(this)), entries(new CategoryListViewModel(this))
{
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setIconSize(QSize(32, 32));
    setSpacing(4);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setWordWrap(false);
    setLayoutMode(QListView::Batched);
    setBatchSize(486);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setDragDropMode(QAbstractItemView::DragOnly);

    delegate = new GridViewItemDelegate(this, textVisible);
    setItemDelegate(delegate);

    entries->setCategory(category);
    proxy->setSourceModel(entries);
    proxy->setFilterRole(CategoryBoxInterface::EntryFilterRole);
    setModel(proxy);

    connect(this, &QAbstractItemView::pressed, this, &CategoryListView::onPressed);
    connect(entries, &QAbstractItemModel::dataChanged, this, &CategoryListView::scratchPadChanged);
    connect(entries, &QAbstractItemModel::dataChanged, this, &CategoryListView::onItemChanged);
}

CategoryListView::~CategoryListView()
{
    // The entries go while the view they point at is still whole.
    entries->clear();
}

int CategoryListView::sourceRowOf(bool sourceRow, int row) const
{
    return sourceRow ? row : proxy->mapToSource(proxy->index(row, 0)).row();
}

int CategoryListView::entryCount(bool source) const
{
    return source ? entries->rowCount() : proxy->rowCount();
}

CategoryListView::Entry* CategoryListView::entryForIndex(bool source, const QModelIndex& index) const
{
    return entries->entryFromIndex(source ? index : proxy->mapToSource(index));
}

CategoryListView::Entry* CategoryListView::entry(bool sourceRow, int row) const
{
    return entries->entryAt(sourceRowOf(sourceRow, row));
}

void CategoryListView::removeEntry(bool sourceRow, int row)
{
    entries->removeRows(sourceRowOf(sourceRow, row), 1);
}

CategoryListView::Entry* CategoryListView::takeEntry(bool sourceRow, int row)
{
    return entries->takeEntry(sourceRowOf(sourceRow, row));
}

CategoryListView::Entry* CategoryListView::currentEntry() const
{
    return currentIndex().isValid() ? entryForIndex(false, currentIndex()) : nullptr;
}

void CategoryListView::setCurrentRow(bool sourceRow, int row)
{
    const QModelIndex index = sourceRow ? proxy->mapFromSource(entries->index(row, 0)) : proxy->index(row, 0);
    if (index.isValid())
        setCurrentIndex(index);
}

int CategoryListView::addEntry(Entry* entry)
{
    return entries->appendEntry(entry);
}

int CategoryListView::insertEntry(int row, Entry* entry)
{
    return entries->insertEntry(row, entry);
}

bool CategoryListView::containsText(const QString& text) const
{
    return entries->indexOfText(text) != -1;
}

bool CategoryListView::containsEntry(Entry* entry) const
{
    return entries->contains(entry);
}

void CategoryListView::setEntryWidget(Entry* entry, QWidget* widget)
{
    const QModelIndex index = entries->indexOfEntry(entry);
    if (!index.isValid()) {
        qWarning("CategoryListView::setEntryWidget: current entry can not be found.");
        return;
    }
    entries->setData(index, true, CategoryBoxInterface::EntryAlwaysShownRole);
    entry->setFlags(entry->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    entry->widget = widget;
    entries->setData(index, widget->sizeHint(), Qt::SizeHintRole);
    setUniformItemSizes(false);
    setViewMode(QListView::ListMode);
    setIndexWidget(proxy->mapFromSource(index), widget);
}

QWidget* CategoryListView::entryWidget(Entry* entry) const
{
    const QModelIndex index = entries->indexOfEntry(entry);
    return index.isValid() ? indexWidget(proxy->mapFromSource(index)) : nullptr;
}

void CategoryListView::setIconModeIconSize(const QSize& size)
{
    if (size.width() < minIconSize.width() || size.height() < minIconSize.height() ||
        size.width() > maxIconSize.width() || size.height() > maxIconSize.height())
        return;
    iconModeSize = size;
    setIconSize(size);
}

void CategoryListView::setTextVisible(bool visible)
{
    textVisible = visible;
    delegate->setShowText(visible);
}

void CategoryListView::setItemPanelVisible(bool visible)
{
    delegate->setPanelVisible(visible);
}

bool CategoryListView::isItemPanelVisible() const
{
    return delegate->panelVisible();
}

void CategoryListView::setItemMargin(int margin)
{
    delegate->setMargin(margin);
}

int CategoryListView::itemMargin() const
{
    return delegate ? delegate->margin() : 1;
}

void CategoryListView::filter(QRegExp re)
{
    proxy->setFilterRegExp(re);
}

void CategoryListView::removeCurrentEntry()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !proxy->removeRow(current.row()))
        return;
    if (entries->rowCount() > 0)
        emit itemRemoved();
    else
        emit lastItemRemoved();
}

void CategoryListView::editCurrentEntry()
{
    if (currentIndex().isValid())
        edit(currentIndex());
}

void CategoryListView::clear()
{
    entries->clear();
}

void CategoryListView::updateSizeHint()
{
    for (int row = 0; row < proxy->rowCount(); ++row)
        emit delegate->sizeHintChanged(proxy->index(row, 0));
}

void CategoryListView::onPressed(QModelIndex index)
{
    Entry* entry = entries->entryFromIndex(proxy->mapToSource(index));
    if (!entry)
        return;
    entry->setSelected(true);
    emit pressed(entries->categoryIndex(), entry);
}

void CategoryListView::onItemChanged(QModelIndex topLeft, QModelIndex, QVector<int>)
{
    if (Entry* entry = entries->entryFromIndex(topLeft))
        emit itemChanged(entry);
}
