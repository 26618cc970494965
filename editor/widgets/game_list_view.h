#pragma once

// The user's published games as cards: cover, name, a corner button (delete, or a menu), the review
// status icon at the bottom right with the record's tool tip over it.

#include "widgets/grid_view_item_delegate.h"

#include <QListWidget>
#include <QPixmap>

class GamelistItemDelegate : public GridViewItemDelegate
{
    Q_OBJECT

public:
    // The button picture is always the delete picture; the path is accepted for the callers.
    GamelistItemDelegate(QAbstractItemView* view, bool showText, const QString& buttonIcon);
    ~GamelistItemDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void setButtonAlignment(Qt::Alignment alignment) { setMoreButtonAlignment(alignment); }
    Qt::Alignment buttonAlignment() const { return moreButtonAlignment(); }
    void setStatusVisible(bool visible) { showStatus = visible; }
    void setRoundedThumbnail(bool rounded) { roundedThumbnail = rounded; }

    // Where the help icon of a record's status answers a click.
    static QRect helpRect(const QRect& item);

signals:
    void signalButtonClicked(QModelIndex index);
    void signalIconHelpClicked(QModelIndex index);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    void drawCard(QPainter* painter, const QStyleOptionViewItem& card,
                  const QModelIndex& index) const override;
    void drawDecoration(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
    void drawFrame(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const override;
    virtual void drawButton(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const;
    virtual void drawStatus(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const;
    virtual void drawPanel(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const;

private:
    bool roundedThumbnail = false;
    bool showStatus = false;
    QPixmap reviewPixmap;
    QPixmap approvedPixmap;
    QPixmap rejectedPixmap;
    QPixmap helpPixmap;
};

class GameListView : public QListWidget
{
public:
    explicit GameListView(QWidget* parent = nullptr);

protected:
    // Tool tips over the items reach the viewport, not the view.
    bool viewportEvent(QEvent* event) override;
};
