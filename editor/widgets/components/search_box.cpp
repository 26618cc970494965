#include "widgets/components/search_box.h"

#include <QAction>
#include <QCompleter>
#include <QMouseEvent>
#include <QRegExp>
#include <QSortFilterProxyModel>
#include <QTimer>

SearchBox::SearchBox(QWidget* parent) : QLineEdit(parent), searchTimer(new QTimer(this))
{
    setPlaceholderText(tr("Search"));
    setClearButtonEnabled(true);
    trailingAction = findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"));
    leadingAction = addAction(QIcon(QStringLiteral(":/box/box-search")), QLineEdit::LeadingPosition);
    searchTimer->setSingleShot(true);
    connect(searchTimer, &QTimer::timeout, this, &SearchBox::search);
    connect(this, &QLineEdit::textChanged, this, [this] { searchTimer->start(200); });
}

SearchBox::~SearchBox() = default;

QIcon SearchBox::leading() const
{
    return leadingAction ? leadingAction->icon() : QIcon();
}

QIcon SearchBox::trailing() const
{
    return trailingAction ? trailingAction->icon() : QIcon();
}

void SearchBox::setLeading(const QIcon& icon)
{
    if (!leadingAction || leadingAction->icon().cacheKey() == icon.cacheKey())
        return;
    leadingAction->setIcon(icon);
    emit leadingIconChanged();
}

void SearchBox::setTrailing(const QIcon& icon)
{
    if (!trailingAction || trailingAction->icon().cacheKey() == icon.cacheKey())
        return;
    trailingAction->setIcon(icon);
    emit trailingIconChanged();
}

void SearchBox::setSearchHandler(std::function<void(const QString&)> handler)
{
    searchHandler = std::move(handler);
}

void SearchBox::setFilterModel(QSortFilterProxyModel* model)
{
    if (!model) {
        searchHandler = nullptr;
        return;
    }
    searchHandler = [this, model](const QString& text) {
        if (filterMode == 1)
            model->setFilterRegExp(QRegExp(text));
        else if (filterMode == 2)
            model->setFilterWildcard(text);
        else
            model->setFilterFixedString(text);
    };
}

void SearchBox::clear()
{
    QLineEdit::clear();
    if (searched)
        search();
}

void SearchBox::search()
{
    const QString current = text();
    emit searchTextChanged(current);
    if (searchHandler)
        searchHandler(current);
    const bool now = !current.isEmpty();
    if (now != searched) {
        searched = now;
        emit searchActivited(now);
    }
}

void SearchBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && completer() && completer()->completionCount() > 0)
        completer()->complete(QRect());
}
