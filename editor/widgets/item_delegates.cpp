#include "widgets/item_delegates.h"

#include "signal_hub.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QStyle* StyleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

CheckBoxDelegate::CheckBoxDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void CheckBoxDelegate::setIcons(int column, const QIcon& icon, const QIcon& hoverIcon)
{
    icons[column] = icon;
    hoverIcons[column] = hoverIcon;
}

void CheckBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const QVariant check = index.data(Qt::CheckStateRole);
    if (!check.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem copy = option;
    QStyle* style = StyleOf(option);
    style->drawControl(QStyle::CE_ItemViewItem, &copy, painter, option.widget);
    initStyleOption(&copy, index);
    const QIcon::Mode mode = check.toInt() == Qt::Checked ? QIcon::Selected : QIcon::Normal;
    const int column = index.column();

    QIcon icon;
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected)) {
        if (auto* tree = qobject_cast<const QTreeWidget*>(option.widget)) {
            const QPoint at = tree->viewport()->mapFromGlobal(QCursor::pos());
            if (tree->itemAt(at) && option.rect.contains(at) && !hoverIcons.value(column).isNull())
                icon = hoverIcons.value(column);
        }
    }
    if (icon.isNull())
        icon = icons.value(column);
    const QPixmap pixmap = icon.pixmap(iconSize, mode, QIcon::Off);
    const QRect target(option.rect.left() + 3,
                       option.rect.top() + (option.rect.height() - iconSize.height()) / 2, iconSize.width(),
                       iconSize.height());
    painter->drawPixmap(target, pixmap);
}

QWidget* CheckBoxDelegate::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return nullptr;
}

TextButtonDelegate::TextButtonDelegate(QObject* parent)
    : QStyledItemDelegate(parent), buttonWidget(std::make_unique<QPushButton>())
{
}

TextButtonDelegate::~TextButtonDelegate() = default;

void TextButtonDelegate::watch(const QAbstractItemModel* model) const
{
    if (!model || watchedModels.contains(model))
        return;
    watchedModels.insert(model);
    const auto forget = [this] { forgetRemovedRows(); };
    connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(model, &QAbstractItemModel::columnsRemoved, this, forget);
    connect(model, &QAbstractItemModel::modelReset, this, forget);
    connect(model, &QObject::destroyed, this, [this, model] {
        watchedModels.remove(model);
        forgetRemovedRows();
    });
}

void TextButtonDelegate::forgetRemovedRows() const
{
    for (auto it = buttonOptions.begin(); it != buttonOptions.end();) {
        if (it.key().isValid())
            ++it;
        else
            it = buttonOptions.erase(it);
    }
}

void TextButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    if (!index.data(Qt::UserRole).isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    watch(index.model());
    QStyleOptionViewItem copy = option;
    initStyleOption(&copy, index);
    QStyle* style = StyleOf(option);
    QStyleOptionButton button = buttonOptions.value(index);
    if (copy.state & QStyle::State_MouseOver) {
        button.state |= QStyle::State_MouseOver;
        const QIcon icon = icons.value(index.column());
        if (!icon.isNull()) {
            button.icon = icon;
            button.iconSize = iconSize;
        }
        const int textWidth = QFontMetrics(copy.font).horizontalAdvance(copy.text);
        const int decoration = copy.showDecorationSelected ? copy.decorationSize.width() + 6 : 0;
        const QRect cell = option.rect;
        const int room = cell.width() - decoration - (iconSize.width() + 6);
        int left;
        if (textWidth < room) {
            left = cell.left() + decoration + textWidth + 6;
        } else {
            copy.rect.setWidth(copy.rect.width() - iconSize.width());
            left = cell.left() + cell.width() - iconSize.width();
        }
        button.rect = QRect(QPoint(left, cell.top() + (cell.height() - iconSize.height()) / 2), iconSize);
        if (copy.state & QStyle::State_Selected)
            painter->fillRect(option.rect, copy.palette.color(QPalette::Active, QPalette::Highlight));
        QStyledItemDelegate::paint(painter, copy, index);
        style->drawControl(QStyle::CE_PushButtonLabel, &button, painter, buttonWidget.get());
    } else {
        button.state &= ~QStyle::State_MouseOver;
        QStyledItemDelegate::paint(painter, copy, index);
    }
    buttonOptions.insert(index, button);
}

QWidget* TextButtonDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    return index.column() == 0 ? QStyledItemDelegate::createEditor(parent, option, index) : nullptr;
}

bool TextButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    auto it = buttonOptions.find(index);
    if (it == buttonOptions.end() || !it->rect.contains(mouse->pos()) ||
        !(it->state & QStyle::State_MouseOver))
        return false;
    emit Signal::GetInst()->openInstancePlusMenu(index);
    return true;
}
