#pragma once

// A list control with the surface of a QListWidget over a QStandardItemModel, with a text filter:
// page 0 shows the model, page 1 the same model through a filter proxy. Rows given and returned
// are rows of the page that is showing.

#include <QAbstractItemView>
#include <QFrame>
#include <QItemSelectionModel>
#include <QMap>
#include <QPersistentModelIndex>
#include <QStandardItemModel>

class QListView;
class QSortFilterProxyModel;
class QStackedLayout;

// Items never have children in this model, whatever is put into them.
class StandardItemModel : public QStandardItemModel
{
    Q_OBJECT

public:
    using QStandardItemModel::QStandardItemModel;
    QModelIndex parent(const QModelIndex& child) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    using QStandardItemModel::parent;
};

class StandardItemView : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int currentRow READ currentRow WRITE setCurrentRow NOTIFY currentRowChanged USER true)

public:
    explicit StandardItemView(QWidget* parent = nullptr);
    ~StandardItemView() override;

    void insertItem(int row, QStandardItem* item);
    void insertItem(int row, const QString& label);
    void insertItem(int row, const QIcon& icon, const QString& label);
    void insertItems(int row, const QStringList& labels);
    void insertItems(int row, const QMap<QString, QIcon>& labels);
    int count() const;
    QStandardItem* item(int row) const;
    int row(const QStandardItem* item) const;
    QStandardItem* takeItem(int row);
    QStandardItem* currentItem() const;
    void setCurrentItem(QStandardItem* item);
    void setCurrentItem(QStandardItem* item, QItemSelectionModel::SelectionFlags command);
    int currentRow() const;
    void setCurrentRow(int row);
    void setCurrentRow(int row, QItemSelectionModel::SelectionFlags command);
    QStandardItem* itemAt(const QPoint& point) const;
    QRect visualItemRect(const QStandardItem* item) const;
    QList<QStandardItem*> selectedItems() const;
    QList<QStandardItem*> findItems(const QString& text, Qt::MatchFlags flags) const;
    QModelIndex indexFromItem(const QStandardItem* item) const;
    QStandardItem* itemFromIndex(const QModelIndex& index) const;
    void setItemHidden(const QStandardItem* item, bool hide);
    bool isItemHidden(const QStandardItem* item) const;
    void setRowHidden(int modelRow, bool hide);
    bool isRowHidden(int modelRow) const;
    void setViewMode(int mode);
    int viewMode() const;
    void setItemDelegate(QAbstractItemDelegate* delegate);
    QAbstractItemDelegate* itemDelegate() const;
    void setEditTriggers(QAbstractItemView::EditTriggers triggers);
    QAbstractItemView::EditTriggers editTriggers() const;
    void setIconSize(const QSize& size);
    QSize iconSize() const;
    void setDragDropMode(QAbstractItemView::DragDropMode mode);
    QAbstractItemView::DragDropMode dragDropMode() const;
    void setDragEnabled(bool enable);
    bool dragEnabled() const;
    void setMouseTracking(bool on);
    void setSelectionModel(QItemSelectionModel* selectionModel);
    void setAccessMode(int mode);

public slots:
    void scrollToItem(const QStandardItem* item,
                      QAbstractItemView::ScrollHint hint = QAbstractItemView::EnsureVisible);
    void filterItems(QString text, Qt::MatchFlags flags = Qt::MatchFixedString, int role = 0);
    void clear();
    virtual void reset();
    virtual void selectAll();

signals:
    void itemPressed(QStandardItem* item);
    void itemClicked(QStandardItem* item);
    void itemDoubleClicked(QStandardItem* item);
    void itemActivated(QStandardItem* item);
    void itemEntered(QStandardItem* item);
    void itemChanged(QStandardItem* item, QVector<int> roles);
    void itemInserted(QStandardItem* item);
    void itemRemoved(QStandardItem* item);
    void countChanged(int rount);
    void currentItemChanged(QStandardItem* current, QStandardItem* previous);
    void currentTextChanged(QString currentText);
    void currentRowChanged(int currentRow);
    void itemSelectionChanged();
    void accessModeChanged(int mode);

private:
    QListView* currentView() const;
    bool forwards() const { return viewModeValue == 0 || viewModeValue == 1; }
    int toModelRow(int row) const;
    int toPageRow(int row) const;
    void relayRowsInserted(const QModelIndex& parent, int start, int end);
    void relayRowsAboutToBeRemoved(const QModelIndex& parent, int start, int end);
    void relayCurrentChanged(const QModelIndex& current, const QModelIndex& previous);

    int viewModeValue = 0;
    int accessMode = 0;
    QAbstractItemView::EditTriggers editTriggerValue =
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed;
    QSize iconSizeValue;
    QListView* listView;
    QListView* filterView;
    StandardItemModel* model;
    QSortFilterProxyModel* proxyModel;
    QItemSelectionModel* selectionModel = nullptr;
    QStackedLayout* pages;
    QPersistentModelIndex current;
};
