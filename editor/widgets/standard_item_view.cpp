#include "widgets/standard_item_view.h"

#include <QListView>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStackedLayout>

QModelIndex StandardItemModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

bool StandardItemModel::hasChildren(const QModelIndex& parent) const
{
    // The root has rows; no item has children.
    return !parent.isValid() && rowCount() > 0;
}

StandardItemView::StandardItemView(QWidget* parent)
    : QFrame(parent), listView(new QListView), filterView(new QListView), model(new StandardItemModel(this)),
      proxyModel(new QSortFilterProxyModel(this)), pages(new QStackedLayout)
{
    pages->setContentsMargins(0, 0, 0, 0);
    pages->addWidget(listView);
    pages->addWidget(filterView);
    setLayout(pages);
    for (QListView* page : {listView, filterView}) {
        page->setFocusPolicy(Qt::NoFocus);
        page->setFrameShape(QFrame::NoFrame);
        page->setTextElideMode(Qt::ElideRight);
        page->setLayoutMode(QListView::Batched);
        page->setResizeMode(QListView::Adjust);
        page->setUniformItemSizes(true);
        page->setWordWrap(false);
        page->setBatchSize(486);
        page->setFocusProxy(this);
    }
    listView->setModel(model);
    proxyModel->setSourceModel(model);
    filterView->setModel(proxyModel);
    setMouseTracking(true);
    setAutoFillBackground(true);
    setFocusPolicy(listView->focusPolicy());
    setSizePolicy(listView->sizePolicy());
    setBackgroundRole(listView->backgroundRole());
    setFrameStyle(listView->frameStyle());

    for (QListView* page : {listView, filterView}) {
        const auto relay = [this](void (StandardItemView::*signal)(QStandardItem*)) {
            return [this, signal](const QModelIndex& index) { emit(this->*signal)(item(index.row())); };
        };
        connect(page, &QAbstractItemView::pressed, this, relay(&StandardItemView::itemPressed));
        connect(page, &QAbstractItemView::clicked, this, relay(&StandardItemView::itemClicked));
        connect(page, &QAbstractItemView::doubleClicked, this, relay(&StandardItemView::itemDoubleClicked));
        connect(page, &QAbstractItemView::activated, this, relay(&StandardItemView::itemActivated));
        connect(page, &QAbstractItemView::entered, this, relay(&StandardItemView::itemEntered));
    }
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex&, const QVector<int>& roles) {
                emit itemChanged(model->item(topLeft.row()), roles);
            });
    connect(model, &QAbstractItemModel::rowsInserted, this, &StandardItemView::relayRowsInserted);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &StandardItemView::relayRowsAboutToBeRemoved);
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { emit countChanged(count()); });
    setSelectionModel(listView->selectionModel());
    connect(this, &StandardItemView::accessModeChanged, pages, &QStackedLayout::setCurrentIndex);
}

StandardItemView::~StandardItemView() = default;

QListView* StandardItemView::currentView() const
{
    return accessMode == 1 ? filterView : listView;
}

int StandardItemView::toModelRow(int row) const
{
    if (accessMode != 1)
        return row;
    return proxyModel->mapToSource(proxyModel->index(row, 0)).row();
}

int StandardItemView::toPageRow(int row) const
{
    if (accessMode != 1)
        return row;
    return proxyModel->mapFromSource(model->index(row, 0)).row();
}

void StandardItemView::relayRowsInserted(const QModelIndex&, int start, int end)
{
    // Every inserted row is reported with its own item, read from the model directly.
    for (int r = start; r <= end; ++r)
        emit itemInserted(model->item(r));
    emit countChanged(count());
}

void StandardItemView::relayRowsAboutToBeRemoved(const QModelIndex&, int start, int end)
{
    // Reported while the items still exist: after the removal they may already be deleted.
    for (int r = start; r <= end; ++r)
        emit itemRemoved(model->item(r));
}

void StandardItemView::relayCurrentChanged(const QModelIndex& now, const QModelIndex& previous)
{
    current = now;
    QStandardItem* currentItem = item(now.row());
    emit currentItemChanged(currentItem, item(previous.row()));
    emit currentTextChanged(now.isValid() && currentItem ? currentItem->text() : QString());
    emit currentRowChanged(now.isValid() ? now.row() : -1);
}

void StandardItemView::insertItem(int row, QStandardItem* newItem)
{
    if (!newItem)
        return;
    // An out-of-range row would leave the item with no owner: it goes to the nearest end.
    model->insertRow(qBound(0, row, model->rowCount()), newItem);
}

void StandardItemView::insertItem(int row, const QString& label)
{
    insertItem(row, new QStandardItem(label));
}

void StandardItemView::insertItem(int row, const QIcon& icon, const QString& label)
{
    insertItem(row, new QStandardItem(icon, label));
}

void StandardItemView::insertItems(int row, const QStringList& labels)
{
    if (labels.isEmpty())
        return;
    row = qBound(0, row, model->rowCount());
    for (const QString& label : labels)
        model->insertRow(row++, new QStandardItem(label));
}

void StandardItemView::insertItems(int row, const QMap<QString, QIcon>& labels)
{
    if (labels.isEmpty())
        return;
    row = qBound(0, row, model->rowCount());
    for (auto it = labels.begin(); it != labels.end(); ++it)
        model->insertRow(row++, new QStandardItem(it.value(), it.key()));
}

int StandardItemView::count() const
{
    return accessMode == 1 ? proxyModel->rowCount() : model->rowCount();
}

QStandardItem* StandardItemView::item(int row) const
{
    if (row < 0 || row >= count())
        return nullptr;
    return model->item(toModelRow(row), 0);
}

int StandardItemView::row(const QStandardItem* it) const
{
    return it ? toPageRow(it->row()) : -1;
}

QStandardItem* StandardItemView::takeItem(int row)
{
    if (row < 0 || row >= count())
        return nullptr;
    // Taking the whole row reports the item before it leaves; the caller owns it afterwards.
    const QList<QStandardItem*> taken = model->takeRow(toModelRow(row));
    return taken.value(0);
}

QStandardItem* StandardItemView::currentItem() const
{
    const QModelIndex index = currentView()->currentIndex();
    return index.isValid() ? model->item(toModelRow(index.row()), 0) : nullptr;
}

void StandardItemView::setCurrentItem(QStandardItem* it)
{
    setCurrentRow(row(it));
}

void StandardItemView::setCurrentItem(QStandardItem* it, QItemSelectionModel::SelectionFlags command)
{
    setCurrentRow(row(it), command);
}

int StandardItemView::currentRow() const
{
    return currentView()->currentIndex().row();
}

void StandardItemView::setCurrentRow(int row)
{
    const QModelIndex index = accessMode == 1 ? proxyModel->index(row, 0) : model->index(row, 0);
    if (index.isValid())
        currentView()->setCurrentIndex(index);
}

void StandardItemView::setCurrentRow(int row, QItemSelectionModel::SelectionFlags command)
{
    const QModelIndex index = accessMode == 1 ? proxyModel->index(row, 0) : model->index(row, 0);
    currentView()->selectionModel()->setCurrentIndex(index, command);
}

QStandardItem* StandardItemView::itemAt(const QPoint& point) const
{
    return item(currentView()->indexAt(point).row());
}

QRect StandardItemView::visualItemRect(const QStandardItem* it) const
{
    return currentView()->visualRect(indexFromItem(it));
}

QList<QStandardItem*> StandardItemView::selectedItems() const
{
    QList<QStandardItem*> items;
    for (const QModelIndex& index : currentView()->selectionModel()->selectedIndexes())
        items.append(item(index.row()));
    return items;
}

QList<QStandardItem*> StandardItemView::findItems(const QString& text, Qt::MatchFlags flags) const
{
    QList<QStandardItem*> items;
    for (const QModelIndex& hit : model->match(model->index(0, 0), Qt::DisplayRole, text, -1, flags))
        items.append(model->item(hit.row(), 0));
    return items;
}

QModelIndex StandardItemView::indexFromItem(const QStandardItem* it) const
{
    if (!it)
        return QModelIndex();
    const QModelIndex index = model->indexFromItem(it);
    return accessMode == 1 ? proxyModel->mapFromSource(index) : index;
}

QStandardItem* StandardItemView::itemFromIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    const QModelIndex source = accessMode == 1 ? proxyModel->mapToSource(index) : index;
    return model->item(source.row(), 0);
}

void StandardItemView::setItemHidden(const QStandardItem* it, bool hide)
{
    if (it)
        setRowHidden(it->row(), hide);
}

bool StandardItemView::isItemHidden(const QStandardItem* it) const
{
    return it && isRowHidden(it->row());
}

void StandardItemView::setRowHidden(int modelRow, bool hide)
{
    if (!forwards())
        return;
    listView->setRowHidden(modelRow, hide);
    const int filtered = proxyModel->mapFromSource(model->index(modelRow, 0)).row();
    if (filtered >= 0)
        filterView->setRowHidden(filtered, hide);
}

bool StandardItemView::isRowHidden(int modelRow) const
{
    return forwards() && listView->isRowHidden(modelRow);
}

void StandardItemView::setViewMode(int mode)
{
    if (mode < 0 || mode > 3)
        return;
    if (mode <= 1) {
        listView->setViewMode(QListView::ViewMode(mode));
        filterView->setViewMode(QListView::ViewMode(mode));
    }
    viewModeValue = mode;
}

int StandardItemView::viewMode() const
{
    return viewModeValue;
}

void StandardItemView::setItemDelegate(QAbstractItemDelegate* delegate)
{
    if (!forwards())
        return;
    listView->setItemDelegate(delegate);
    filterView->setItemDelegate(delegate);
}

QAbstractItemDelegate* StandardItemView::itemDelegate() const
{
    return currentView()->itemDelegate();
}

void StandardItemView::setEditTriggers(QAbstractItemView::EditTriggers triggers)
{
    if (forwards()) {
        listView->setEditTriggers(triggers);
        filterView->setEditTriggers(triggers);
    }
    editTriggerValue = triggers;
}

QAbstractItemView::EditTriggers StandardItemView::editTriggers() const
{
    return editTriggerValue;
}

void StandardItemView::setIconSize(const QSize& size)
{
    if (forwards()) {
        listView->setIconSize(size);
        filterView->setIconSize(size);
    }
    iconSizeValue = size;
}

QSize StandardItemView::iconSize() const
{
    return iconSizeValue;
}

void StandardItemView::setDragDropMode(QAbstractItemView::DragDropMode mode)
{
    if (!forwards())
        return;
    listView->setDragDropMode(mode);
    filterView->setDragDropMode(mode);
}

QAbstractItemView::DragDropMode StandardItemView::dragDropMode() const
{
    return currentView()->dragDropMode();
}

void StandardItemView::setDragEnabled(bool enable)
{
    if (!forwards())
        return;
    listView->setDragEnabled(enable);
    filterView->setDragEnabled(enable);
}

bool StandardItemView::dragEnabled() const
{
    return currentView()->dragEnabled();
}

void StandardItemView::setMouseTracking(bool on)
{
    QFrame::setMouseTracking(on);
    if (forwards()) {
        listView->setMouseTracking(on);
        filterView->setMouseTracking(on);
    }
}

void StandardItemView::setSelectionModel(QItemSelectionModel* newModel)
{
    if (selectionModel)
        disconnect(selectionModel, nullptr, this, nullptr);
    if (forwards() && newModel) {
        if (newModel->model() == listView->model())
            listView->setSelectionModel(newModel);
        if (newModel->model() == filterView->model())
            filterView->setSelectionModel(newModel);
    }
    selectionModel = newModel;
    if (!selectionModel)
        return;
    connect(selectionModel, &QItemSelectionModel::currentChanged, this,
            &StandardItemView::relayCurrentChanged);
    connect(selectionModel, &QItemSelectionModel::selectionChanged, this,
            &StandardItemView::itemSelectionChanged);
}

void StandardItemView::setAccessMode(int mode)
{
    accessMode = mode;
    emit accessModeChanged(mode);
}

void StandardItemView::scrollToItem(const QStandardItem* it, QAbstractItemView::ScrollHint hint)
{
    currentView()->scrollTo(indexFromItem(it), hint);
}

void StandardItemView::filterItems(QString text, Qt::MatchFlags flags, int)
{
    setAccessMode(text.isEmpty() ? 0 : 1);
    if (text.isEmpty()) {
        filterView->selectionModel()->clearSelection();
        return;
    }
    const auto has = [flags](Qt::MatchFlag flag) { return (int(flags) & int(flag)) == int(flag); };
    if (has(Qt::MatchCaseSensitive))
        proxyModel->setFilterCaseSensitivity(Qt::CaseSensitive);
    if (has(Qt::MatchRecursive))
        proxyModel->setRecursiveFilteringEnabled(true);
    if (int(flags) == Qt::MatchExactly || has(Qt::MatchFixedString) || has(Qt::MatchContains) ||
        has(Qt::MatchStartsWith) || has(Qt::MatchEndsWith))
        proxyModel->setFilterFixedString(text);
    else if (has(Qt::MatchWildcard))
        proxyModel->setFilterWildcard(text);
    else if (has(Qt::MatchRegExp))
        proxyModel->setFilterRegExp(QRegExp(text));
    else if (has(Qt::MatchRegularExpression))
        proxyModel->setFilterRegularExpression(QRegularExpression(text));
}

void StandardItemView::clear()
{
    currentView()->selectionModel()->clear();
    model->clear();
}

void StandardItemView::reset()
{
    if (!forwards())
        return;
    listView->reset();
    filterView->reset();
}

void StandardItemView::selectAll()
{
    currentView()->selectAll();
}
