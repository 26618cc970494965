#include "widgets/components/category_box/category_list_model.h"

#include "widgets/components/category_box/category_listview.h"

#include <QDataStream>
#include <QMimeData>
#include <QWidget>

#include <algorithm>

namespace {
const QString kEntryListType = QStringLiteral("application/x-entry-list");
}

CategoryListViewModel::CategoryListViewModel(QObject* view) : QAbstractListModel(view), view(view) {}

CategoryListViewModel::~CategoryListViewModel()
{
    clear();
}

QModelIndex CategoryListViewModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    return createIndex(row, column, entries[row]);
}

int CategoryListViewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries.size());
}

QVariant CategoryListViewModel::data(const QModelIndex& index, int role) const
{
    Entry* entry = index.isValid() ? entryAt(index.row()) : nullptr;
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case CategoryBoxInterface::EntryFilterRole:
        return entry->text();
    case Qt::SizeHintRole:
        return entry->widget ? QVariant(entry->widget->sizeHint()) : entry->data(role);
    default:
        return entry->data(role);
    }
}

bool CategoryListViewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Entry* entry = index.isValid() ? entryAt(index.row()) : nullptr;
    return entry && entry->setData(role, value);
}

QMap<int, QVariant> CategoryListViewModel::itemData(const QModelIndex& index) const
{
    Entry* entry = index.isValid() ? entryAt(index.row()) : nullptr;
    return entry ? entry->itemData() : QMap<int, QVariant>();
}

QStringList CategoryListViewModel::mimeTypes() const
{
    return {kEntryListType};
}

QMimeData* CategoryListViewModel::mimeData(const QModelIndexList& indexes) const
{
    const QStringList types = mimeTypes();
    if (indexes.isEmpty() || types.isEmpty())
        return nullptr;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    for (const QModelIndex& index : indexes)
        stream << itemData(index);
    auto* mime = new QMimeData;
    mime->setData(types.first(), bytes);
    return mime;
}

bool CategoryListViewModel::insertRows(int row, int count, const QModelIndex& parent)
{
    if (count <= 0 || row < 0 || row > rowCount() || parent.isValid())
        return false;
    beginInsertRows({}, row, row + count - 1);
    for (int i = row; i < row + count; ++i) {
        auto* entry = new Entry(0);
        stamp(entry, i);
        entries.insert(entries.begin() + i, entry);
    }
    endInsertRows();
    return true;
}

bool CategoryListViewModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (count <= 0 || row < 0 || rowCount() < row + count || parent.isValid())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    for (int i = row + count - 1; i >= row; --i) {
        Entry* entry = entries[i];
        entries.erase(entries.begin() + i);
        reset(entry);
        delete entry;
    }
    endRemoveRows();
    return true;
}

Qt::ItemFlags CategoryListViewModel::flags(const QModelIndex& index) const
{
    if (index.isValid() && index.model() == this && index.row() < rowCount())
        if (Entry* entry = entryAt(index.row()))
            return entry->flags();
    return Qt::ItemIsEnabled;
}

CategoryListViewModel::Entry* CategoryListViewModel::entryAt(int row) const
{
    return row < 0 || row >= rowCount() ? nullptr : entries[row];
}

QModelIndex CategoryListViewModel::indexOfEntry(Entry* entry) const
{
    if (!entry || entries.empty())
        return {};
    int row = entry->row;
    if (row < 0 || row >= rowCount() || entries[row] != entry) {
        const auto found = std::find(entries.rbegin(), entries.rend(), entry);
        if (found == entries.rend())
            return {};
        row = static_cast<int>(entries.rend() - found) - 1;
        entry->row = row;
    }
    return createIndex(row, 0, entry);
}

int CategoryListViewModel::insertEntry(int row, Entry* entry)
{
    if (!entry)
        return -1;
    row = std::clamp(row, 0, rowCount());
    beginInsertRows({}, row, row);
    entries.insert(entries.begin() + row, entry);
    stamp(entry, row);
    endInsertRows();
    return row;
}

CategoryListViewModel::Entry* CategoryListViewModel::takeEntry(int row)
{
    Entry* entry = entryAt(row);
    if (!entry)
        return nullptr;
    beginRemoveRows({}, row, row);
    reset(entry);
    entries.erase(entries.begin() + row);
    endRemoveRows();
    return entry;
}

void CategoryListViewModel::detachEntry(Entry* entry)
{
    const QModelIndex index = indexOfEntry(entry);
    if (index.isValid())
        takeEntry(index.row());
}

void CategoryListViewModel::clear()
{
    beginResetModel();
    std::vector<Entry*> gone;
    gone.swap(entries);
    for (Entry* entry : gone) {
        reset(entry);
        delete entry;
    }
    endResetModel();
}

int CategoryListViewModel::indexOfText(const QString& text) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (entries[i]->text() == text)
            return i;
    return -1;
}

bool CategoryListViewModel::contains(Entry* entry) const
{
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

void CategoryListViewModel::notifyEntryChanged(Entry* entry, const QVector<int>& roles)
{
    const QModelIndex index = indexOfEntry(entry);
    if (index.isValid())
        emit dataChanged(index, index, roles);
}

void CategoryListViewModel::stamp(Entry* entry, int row)
{
    entry->view = qobject_cast<CategoryListView*>(view);
    entry->category = category;
    entry->row = row;
}

void CategoryListViewModel::reset(Entry* entry)
{
    entry->row = -1;
    entry->category = -1;
    entry->view = nullptr;
}

bool FilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (index.data(CategoryBoxInterface::EntryAlwaysShownRole).toBool())
        return true;
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}
