#pragma once

// The search field above lists and trees: a magnifier at the left, the clear button at the right,
// and a search that runs 200 ms after the last keystroke. The owner gets the text through a
// signal, a handler, or a filter model the box feeds itself.

#include <QIcon>
#include <QLineEdit>

#include <functional>

class QSortFilterProxyModel;
class QTimer;

class SearchBox : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QIcon leading READ leading WRITE setLeading NOTIFY leadingIconChanged)
    Q_PROPERTY(QIcon trailing READ trailing WRITE setTrailing NOTIFY trailingIconChanged)

public:
    explicit SearchBox(QWidget* parent = nullptr);
    ~SearchBox() override;

    QIcon leading() const;
    QIcon trailing() const;
    void setLeading(const QIcon& icon);
    void setTrailing(const QIcon& icon);
    // 1 regular expression, 2 wildcard, anything else a fixed string.
    void setFilterMode(int mode) { filterMode = mode; }
    void setSearchHandler(std::function<void(const QString&)> handler);
    void setFilterModel(QSortFilterProxyModel* model);

public slots:
    void clear();

protected slots:
    void search();

signals:
    void searchTextChanged(QString text);
    void searchActivited(bool searched);
    void leadingIconChanged();
    void trailingIconChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QAction* leadingAction;
    QAction* trailingAction;
    QTimer* searchTimer;
    int filterMode = 0;
    std::function<void(const QString&)> searchHandler;
    bool searched = false;
};
