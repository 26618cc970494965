#include "ui/widget/grid_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// Proxy ----------------------------------------------------------------------------------------

void GridProxyModel::setSourceModel(QAbstractItemModel* model)
{
    if (model == source_)
        return;
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    beginResetModel();
    source_ = model;
    if (model) {
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
                [this] { emit layoutAboutToBeChanged(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
        auto begin = [this] { beginResetModel(); };
        auto end = [this] { endResetModel(); };
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, begin);
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
        connect(model, &QAbstractItemModel::modelReset, this, end);
        connect(model, &QAbstractItemModel::rowsInserted, this, end);
        connect(model, &QAbstractItemModel::rowsRemoved, this, end);
        connect(
            model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles) {
                emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
            });
    }
    endResetModel();
}

void GridProxyModel::setColumnCount(int count)
{
    if (count == columns_)
        return;
    columns_ = count;
    emit layoutChanged();
}

int GridProxyModel::sourceRows() const
{
    return source_ ? source_->rowCount() : 0;
}

QModelIndex GridProxyModel::mapToSource(const QModelIndex& index) const
{
    if (!source_ || !index.isValid())
        return QModelIndex();
    const int row = index.row() * columns_ + index.column();
    return row < sourceRows() ? source_->index(row, 0) : QModelIndex();
}

QModelIndex GridProxyModel::mapFromSource(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    return createIndex(index.row() / columns_, index.row() % columns_);
}

QModelIndex GridProxyModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || column >= columns_)
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex GridProxyModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int GridProxyModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : (sourceRows() + columns_ - 1) / columns_;
}

int GridProxyModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

bool GridProxyModel::hasChildren(const QModelIndex& parent) const
{
    const QModelIndex source = mapToSource(parent);
    return source.isValid() && source_->hasChildren(source);
}

QVariant GridProxyModel::data(const QModelIndex& index, int role) const
{
    const QModelIndex source = mapToSource(index);
    return source.isValid() ? source.data(role) : QVariant();
}

Qt::ItemFlags GridProxyModel::flags(const QModelIndex& index) const
{
    const QModelIndex source = mapToSource(index);
    return source.isValid() ? source.flags() : Qt::NoItemFlags;
}

// Delegate -------------------------------------------------------------------------------------

GridItemDelegate::GridItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent), placeholder_(QStringLiteral(":/app/map.png")),
      download_(QStringLiteral(":/app/download.png")), resume_(QStringLiteral(":/app/download_resume.png")),
      finished_(QStringLiteral(":/app/download_finished.png")),
      paused_(QStringLiteral(":/app/download_paused.png")),
      retry_(QStringLiteral(":/app/redownload_retrytry.png"))
{
}

void GridItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (opt.text.isEmpty())
        return;
    const QRect cell = opt.rect.adjusted(kMargin, kMargin, -2 * kMargin, -kMargin);
    const QRect area(cell.x() + kBadgeMargin, cell.y(), cell.width(), cell.width());
    paintCover(painter, opt, area);

    painter->save();
    const QFontMetrics metrics(opt.font);
    const QRect titleRect(cell.x(), cell.y() + area.height(), cell.width(), metrics.height());
    if (!(opt.state & QStyle::State_Enabled))
        painter->setPen(Qt::gray);
    painter->setFont(opt.font);
    painter->drawText(titleRect, Qt::AlignTop | Qt::AlignHCenter,
                      metrics.elidedText(opt.text, Qt::ElideRight, cell.width()));
    painter->restore();

    painter->save();
    if (!opt.index.data(GridRoles::NoBadge).toBool())
        paintBadge(painter, opt, cell);
    painter->restore();

    painter->save();
    if ((opt.state & QStyle::State_Enabled) &&
        (opt.state & (QStyle::State_Selected | QStyle::State_MouseOver))) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(QStringLiteral("#17C888")), 2));
        painter->drawRoundedRect(area.adjusted(-2, -2, 0, 0), kRadius, kRadius, Qt::AbsoluteSize);
    }
    painter->restore();
}

void GridItemDelegate::paintCover(QPainter* painter, const QStyleOptionViewItem& opt, const QRect& area) const
{
    QPixmap cover = qvariant_cast<QPixmap>(opt.index.data(GridRoles::Cover));
    const QSize natural = opt.index.data(GridRoles::CoverSize).toSize();
    const bool oversized = cover.width() > area.width() || cover.height() > area.height();
    if ((!natural.isValid() || natural.width() > area.width()) && oversized)
        cover = cover.scaled(area.width(), area.width(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!cover.isNull()) {
        const qreal ratio = cover.devicePixelRatio();
        const QPointF corner = QPointF(area.center()) - QPointF(area.width(), area.height()) / ratio / 2;
        if (!(opt.state & QStyle::State_Enabled)) {
            const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
            cover = style->generatedIconPixmap(QIcon::Disabled, cover, &opt);
        }
        painter->drawPixmap(QPoint(int(corner.x()), int(corner.y())), cover);
        return;
    }
    if (placeholder_.isNull()) {
        placeholder_ = QImage(area.size(), QImage::Format_RGB32);
        placeholder_.fill(Qt::lightGray);
        QPainter p(&placeholder_);
        p.setPen(Qt::darkGray);
        p.setFont(opt.font);
        p.drawText(placeholder_.rect(), Qt::AlignCenter, QStyledItemDelegate::tr("No Image"));
    } else if (placeholder_.width() > area.width() || placeholder_.height() > area.height()) {
        placeholder_ = placeholder_.scaled(area.width(), area.width(), Qt::IgnoreAspectRatio);
    }
    const QPointF corner = QPointF(area.center()) - QPointF(placeholder_.width(), placeholder_.height()) /
                                                        placeholder_.devicePixelRatio() / 2;
    painter->drawImage(corner, placeholder_);
}

void GridItemDelegate::paintBadge(QPainter* painter, const QStyleOptionViewItem& opt, const QRect& cell) const
{
    const int state = opt.index.data(GridRoles::State).toInt();
    const bool keepRunning = opt.index.data(GridRoles::KeepRunningBadge).toBool();
    const QPixmap* badge = nullptr;
    bool ring = false;
    if (state == 0) {
        badge = &download_;
    } else if (state == 1 || state == 2) {
        badge = &paused_;
        ring = true;
    } else if (state >= 3 && state <= 6) {
        badge = &resume_;
        ring = true;
    } else if (state == 8) {
        badge = keepRunning ? &resume_ : &finished_;
        ring = keepRunning;
    } else if (state >= 9 && state <= 11) {
        badge = &retry_;
    }
    if (!badge) // 7, finishing: nothing to show
        return;
    const QPoint corner(cell.right() - kBadgeSize - kBadgeMargin, cell.y() + kBadgeMargin);
    painter->drawPixmap(corner, *badge);
    if (!ring)
        return;
    const int progress = opt.index.data(GridRoles::Progress).toInt();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(QStringLiteral("#17C888")), 4));
    painter->drawArc(QRect(corner.x() + 4, corner.y() + 4, 28, 28), -1440, int(progress / 100.0 * 360 * 16));
}

// View -----------------------------------------------------------------------------------------

struct GridView::Private
{
    GridView* view;
    GridProxyModel* proxy;
};

GridView::GridView(QWidget* parent) : QTableView(parent), d(new Private{this, new GridProxyModel()})
{
    d->proxy->setParent(this);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(170);
    verticalHeader()->setDefaultSectionSize(170);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setGridStyle(Qt::NoPen);
    setShowGrid(false);
    setItemDelegate(new GridItemDelegate(this));
}

GridView::~GridView() = default;

void GridView::setModel(QAbstractItemModel* model)
{
    d->proxy->setSourceModel(model);
    QTableView::setModel(d->proxy);
}

void GridView::setItemWidth(int width)
{
    horizontalHeader()->setDefaultSectionSize(width);
}

void GridView::setItemHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

void GridView::setItemSize(const QSize& size)
{
    setItemWidth(size.width());
    setItemHeight(size.height());
}

int GridView::itemWidth() const
{
    return horizontalHeader()->defaultSectionSize();
}

int GridView::itemHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

QSize GridView::itemSize() const
{
    return QSize(itemWidth(), itemHeight());
}

QModelIndex GridView::mapToSource(const QModelIndex& index) const
{
    return d->proxy->mapToSource(index);
}

QModelIndex GridView::indexAt(const QPoint& pos) const
{
    return QTableView::indexAt(pos);
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    const QModelIndex source = mapToSource(index);
    if (index.isValid() && source.isValid() && (source.flags() & Qt::ItemIsEnabled))
        QTableView::mousePressEvent(event);
    else
        clearSelection();
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled))
        return;
    QTableView::mouseReleaseEvent(event);
}

void GridView::leaveEvent(QEvent* event)
{
    QTableView::leaveEvent(event);
    QHoverEvent leave(QEvent::HoverLeave, QPointF(), QPointF(), Qt::NoModifier);
    QApplication::sendEvent(viewport(), &leave);
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    d->proxy->setColumnCount(std::max(1, width() / itemWidth()));
}
