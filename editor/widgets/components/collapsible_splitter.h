#pragma once

// A splitter whose handles carry a small button: a click collapses the pane next to the handle
// and a second click gives it back the size it had before. Dragging a pane shut by hand keeps the
// button's arrow in step. The buttons float over the splitter as children of its parent.

#include <QIcon>
#include <QPushButton>
#include <QSplitter>

class CollapseButton : public QPushButton
{
    Q_OBJECT

public:
    // side 0 collapses the pane before the handle, side 1 the pane after it.
    CollapseButton(int side, QWidget* parent);
    ~CollapseButton() override;

    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return collapsed; }
    int side() const { return paneSide; }

private:
    int paneSide;
    QIcon collapseIcon;
    QIcon expandIcon;
    bool collapsed = false;
};

class CollapsibleSplitterPrivate;

class CollapsibleSplitter : public QSplitter
{
    Q_OBJECT

public:
    CollapsibleSplitter(int side, Qt::Orientation orientation, QWidget* parent = nullptr);
    ~CollapsibleSplitter() override;

    void addWidget(QWidget* widget);
    void insertWidget(int index, QWidget* widget);
    QWidget* replaceWidget(int index, QWidget* widget);
    void setSizes(const QList<int>& list);
    void setPaneSize(int index, int size);
    int currentSize(int index) const;
    int restoreSize(int index) const;
    void setButtonsVisible(bool visible);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void MoveSplitter();
    void OnSplitterMoved(int pos, int index);

private:
    CollapsibleSplitterPrivate* d;
};
