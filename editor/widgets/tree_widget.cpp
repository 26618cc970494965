#include "widgets/tree_widget.h"

#include "widgets/item_delegates.h"

#include <QListWidget>
#include <QRegExp>
#include <QSortFilterProxyModel>
#include <QTreeWidgetItemIterator>

TreeWidget::TreeWidget(QWidget* parent)
    : SearchableTreeItemView<QTreeWidget>(parent), checkBoxDelegate(new CheckBoxDelegate(this))
{
    expandAll();
    setSortingEnabled(false);
}

TreeWidget::~TreeWidget() = default;

void TreeWidget::setCheckBoxColumn(int column, const QIcon& icon, const QIcon& hoverIcon)
{
    checkBoxDelegate->setIcons(column, icon, hoverIcon);
    setItemDelegateForColumn(column, checkBoxDelegate);
}

void TreeWidget::setTextButtonColumn(int column, const QIcon& icon)
{
    if (!textButtonDelegate)
        textButtonDelegate = new TextButtonDelegate(this);
    textButtonDelegate->setIcon(column, icon);
    setItemDelegateForColumn(column, textButtonDelegate);
}

void TreeWidget::Filter(const QString& text)
{
    if (expandingFilter)
        filterExpanding(text);
    else
        filterByPattern(text);
}

void TreeWidget::filterByPattern(const QString& text)
{
    const QRegExp pattern(text, Qt::CaseInsensitive, QRegExp::RegExp);
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (item->isDisabled() && item->isHidden())
            continue;
        // An invalid pattern matches nothing.
        const bool match =
            text.isEmpty() || (pattern.isValid() && item->text(filterColumn).contains(pattern));
        if (match)
            for (QTreeWidgetItem* up = item->parent(); up && !up->isDisabled() && up->isHidden();
                 up = up->parent())
                up->setHidden(false);
        item->setHidden(!match);
    }
}

void TreeWidget::filterExpanding(const QString& text)
{
    expandAll();
    QList<QTreeWidgetItem*> keep;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        QTreeWidgetItem* item = *it;
        const bool match = item->text(0).contains(text, Qt::CaseSensitive);
        item->setHidden(!match);
        if (!match)
            continue;
        for (int i = 0; i < item->childCount(); ++i)
            keep.append(item->child(i));
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
            up->setHidden(false);
    }
    if (text.isEmpty()) {
        collapseAll();
        return;
    }
    for (QTreeWidgetItem* child : keep)
        child->setHidden(false);
}

void FilterListWidget(QListWidget* list, const QString& text)
{
    Qt::MatchFlags flags = Qt::MatchContains;
    if (!text.isEmpty() && (text.contains('*') || text.contains('?')))
        flags |= Qt::MatchWildcard;
    const QList<QListWidgetItem*> matches = list->findItems(text, flags);
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (!(item->flags() & Qt::ItemIsEnabled) && item->isHidden())
            continue;
        item->setHidden(!matches.contains(item));
    }
}

void FilterProxyView(QAbstractItemView* view, const QString& text)
{
    if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(view->model()))
        proxy->setFilterRegExp(text.isEmpty() ? QRegExp()
                                              : QRegExp(text, Qt::CaseInsensitive, QRegExp::Wildcard));
}
