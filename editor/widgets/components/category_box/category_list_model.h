#pragma once

// The entries of one category as a flat list model (it owns them), the text filter between it and
// its view, and the drag data "application/x-entry-list" that carries the dragged entries' values.

#include "widgets/components/category_box/category_box_interface.h"

#include <QAbstractListModel>
#include <QSortFilterProxyModel>

#include <vector>

class CategoryListViewModel : public QAbstractListModel
{
public:
    using Entry = CategoryBoxInterface::Entry;

    explicit CategoryListViewModel(QObject* view);
    ~CategoryListViewModel() override;

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QMap<int, QVariant> itemData(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setCategory(int value) { category = value; }
    int categoryIndex() const { return category; }
    Entry* entryAt(int row) const;
    Entry* entryFromIndex(const QModelIndex& index) const { return entryAt(index.row()); }
    QModelIndex indexOfEntry(Entry* entry) const;
    // Takes ownership; the row is clamped into 0..count.
    int insertEntry(int row, Entry* entry);
    int appendEntry(Entry* entry) { return insertEntry(rowCount(), entry); }
    // The caller owns the returned entry.
    Entry* takeEntry(int row);
    // Takes the entry out without deleting it (its destructor is running).
    void detachEntry(Entry* entry);
    void clear();
    int indexOfText(const QString& text) const;
    bool contains(Entry* entry) const;
    void notifyEntryChanged(Entry* entry, const QVector<int>& roles);

private:
    void stamp(Entry* entry, int row);
    static void reset(Entry* entry);

    int category = -1;
    QObject* view;
    std::vector<Entry*> entries;
};

class FilterProxyModel : public QSortFilterProxyModel
{
public:
    explicit FilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};
