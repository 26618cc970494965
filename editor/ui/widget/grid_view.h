#pragma once

// A grid of equal cells over the rows of a one-column list model, reflowing with the view's width:
// each cell shows a cover picture, a one-line title under it, a download-state badge with a
// progress ring in the cover's top-right corner, and a rounded frame when hovered or selected.

#include <QAbstractItemModel>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <memory>

// Roles of the list model that the cells read.
namespace GridRoles {
constexpr int Cover = Qt::UserRole + 3;             // QPixmap
constexpr int CoverSize = Qt::UserRole + 4;         // QSize, the cover's natural size
constexpr int State = Qt::UserRole + 9;             // int, the download state (0 Idle .. 11 FileError)
constexpr int Progress = Qt::UserRole + 10;         // int, percent
constexpr int KeepRunningBadge = Qt::UserRole + 12; // bool, a completed entry still shows the running badge
constexpr int NoBadge = Qt::UserRole + 13;          // bool
} // namespace GridRoles

// Shows a list model's rows as cells of a grid with a given number of columns; any row change of
// the source resets the whole grid.
class GridProxyModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    void setSourceModel(QAbstractItemModel* model);
    QAbstractItemModel* sourceModel() const { return source_; }
    void setColumnCount(int count);

    QModelIndex mapToSource(const QModelIndex& index) const;
    QModelIndex mapFromSource(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int sourceRows() const;

    QPointer<QAbstractItemModel> source_;
    int columns_ = 1;
};

class GridItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    static constexpr int kRadius = 5;
    static constexpr int kMargin = 10;
    static constexpr int kBadgeMargin = 5;
    static constexpr int kBadgeSize = 36;

private:
    void paintCover(QPainter* painter, const QStyleOptionViewItem& option, const QRect& area) const;
    void paintBadge(QPainter* painter, const QStyleOptionViewItem& option, const QRect& cell) const;

    mutable QImage placeholder_;
    QPixmap download_, resume_, finished_, paused_, retry_;
};

class GridView : public QTableView
{
    Q_OBJECT

public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    void setModel(QAbstractItemModel* model) override;

    void setItemWidth(int width);
    void setItemHeight(int height);
    void setItemSize(const QSize& size);
    int itemWidth() const;
    int itemHeight() const;
    QSize itemSize() const;

    virtual QModelIndex mapToSource(const QModelIndex& index) const;
    QModelIndex indexAt(const QPoint& pos) const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
