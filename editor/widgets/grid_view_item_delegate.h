#pragma once

// Draws the items of an icon-mode list as cards: a thumbnail (rounded and dimmed for project
// templates), a hover frame, a caption, a more button with its menu, a corner icon, and for
// templates a state badge with download progress and a video button.

#include <QIcon>
#include <QPersistentModelIndex>
#include <QStyleOptionToolButton>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QMenu;

class GridViewItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum Role
    {
        CornerIconRole = Qt::UserRole - 9,    // QPixmap, QColor, QIcon or QImage
        TemplateStateRole = Qt::UserRole - 8, // 0 .. 6
        HasStateRole = Qt::UserRole - 7,      // bool: a state badge (and maybe a video button)
        ProgressRole = Qt::UserRole - 6,      // 0 .. 100
        VideoRole = Qt::UserRole + 7,         // the item's video; non-empty shows the button
    };

    GridViewItemDelegate(QAbstractItemView* view, bool showText);
    ~GridViewItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void setMenu(QMenu* menu);
    QMenu* menu() const { return moreMenu; }
    void setMoreButtonAlignment(Qt::Alignment alignment) { moreAlignment = alignment; }
    Qt::Alignment moreButtonAlignment() const { return moreAlignment; }
    void setTextAlignment(Qt::Alignment alignment) { textAlign = alignment; }
    Qt::Alignment textAlignment() const { return textAlign; }
    void setFrameVisible(bool visible);
    bool frameVisible() const { return frameShown; }
    void setPanelVisible(bool visible);
    bool panelVisible() const { return panelShown; }
    void setShowText(bool show) { showText = show; }
    bool isTextShown() const { return showText; }
    void setMargin(int value) { spacing = value; }
    int margin() const { return spacing; }
    void setTemplateLook(bool on) { templateLook = on; }

    // The rectangles the mouse is tested against, for an item's rectangle.
    QRect moreButtonRect(const QRect& item) const;
    QRect videoButtonRect(const QStyleOptionViewItem& option) const;

signals:
    void MenuTriggered(QAction* action, QModelIndex index);
    void TemplateStateButtonTriggered(QModelIndex index);
    void VideoTriggered(QModelIndex index);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Everything of a card, in drawing order, inside the item's clip.
    virtual void drawCard(QPainter* painter, const QStyleOptionViewItem& card,
                          const QModelIndex& index) const;
    virtual void drawBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const;
    virtual void drawDecoration(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const;
    virtual void drawFrame(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const;
    virtual void drawCheck(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const;
    virtual void drawText(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const;
    virtual void drawFocus(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const;
    virtual void drawMoreButton(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const;
    virtual void drawCornerIcon(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const;
    virtual void drawState(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const;
    virtual void drawVideoButton(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const;

    // The thumbnail, rounded or not; the template look adds the dimming over it.
    void paintThumbnail(QPainter* painter, const QStyleOptionViewItem& option, bool rounded) const;
    QStyle* styleOf(const QStyleOptionViewItem& option) const;
    bool isMenuShowing() const { return menuShowing; }
    void runMenu(const QStyleOptionViewItem& option, const QModelIndex& index, const QRect& button);

private:
    QRect thumbnailRect(const QStyleOptionViewItem& option) const;
    QRect lowerHalf(const QStyleOptionViewItem& option) const;
    QRect stateButtonArea(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    QRect progressIconRect(const QRect& lower) const;
    QRect labelIconRect(const QStyleOptionViewItem& option, const QRect& lower, const QString& label) const;

    QAbstractItemView* view;
    mutable QStyle* style = nullptr;
    bool menuShowing = false;
    QPersistentModelIndex menuIndex;
    bool showText;
    bool templateLook = false;
    QMenu* moreMenu = nullptr;
    Qt::Alignment moreAlignment = Qt::AlignRight | Qt::AlignTop;
    bool frameShown = false;
    bool panelShown = true;
    int spacing = 2;
    QIcon videoIcon;
    Qt::Alignment videoAlignment = Qt::AlignRight | Qt::AlignBottom;
    QStyleOptionToolButton videoButton;
    Qt::Alignment textAlign = Qt::AlignCenter;
};
