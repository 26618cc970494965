#include "widgets/components/collapsible_splitter.h"

#include <QMap>
#include <QTimer>

namespace {
const QSize kButtonSize(12, 24);
} // namespace

CollapseButton::CollapseButton(int side, QWidget* parent) : QPushButton(parent), paneSide(side)
{
    setFixedSize(kButtonSize);
    setIconSize(kButtonSize);
    if (side == 0) {
        for (auto [icon, name] : {std::pair{&collapseIcon, QString(":/common/left-collapse")},
                                  std::pair{&expandIcon, QString(":/common/left-expand")}}) {
            icon->addFile(name, kButtonSize, QIcon::Normal, QIcon::On);
            icon->addFile(name, kButtonSize, QIcon::Active, QIcon::Off);
            icon->addFile(name + "-pressed", kButtonSize, QIcon::Active, QIcon::On);
        }
    } else if (side == 1) {
        collapseIcon.addFile(":/common/left-collapse", kButtonSize, QIcon::Normal, QIcon::Off);
        expandIcon.addFile(":/common/left-expand", kButtonSize, QIcon::Normal, QIcon::Off);
    }
    setIcon(collapseIcon);
    // Made before the splitter's connection, so the state has flipped when the splitter reacts.
    connect(this, &QPushButton::clicked, this, [this] { setCollapsed(!collapsed); });
}

CollapseButton::~CollapseButton() = default;

void CollapseButton::setCollapsed(bool value)
{
    collapsed = value;
    setIcon(collapsed ? expandIcon : collapseIcon);
}

class CollapsibleSplitterPrivate
{
public:
    CollapsibleSplitterPrivate(CollapsibleSplitter* splitter, int paneSide) : owner(splitter), side(paneSide)
    {
    }

    int extent(const QWidget* widget) const
    {
        return owner->orientation() == Qt::Horizontal ? widget->width() : widget->height();
    }

    int paneIndexOf(CollapseButton* button) const
    {
        const int h = owner->indexOf(buttonHandles.value(button));
        return side == 0 ? h - 1 : h;
    }

    // The pane next to p that gives or takes the space p frees or needs; -1 when there is none.
    int neighbourOf(int p) const
    {
        const int n = side == 0 ? p + 1 : p - 1;
        return n >= 0 && n < owner->count() ? n : -1;
    }

    bool isCollapsed(int pane) const
    {
        CollapseButton* button = buttonsByIndex.value(pane);
        return button && button->isCollapsed();
    }

    void positionButtons()
    {
        const QList<int> sizes = owner->sizes();
        for (int k = 0; k < sizes.size(); ++k) {
            CollapseButton* button = buttonsByIndex.value(k);
            if (!button)
                continue;
            const QWidget* prev = owner->widget(owner->indexOf(buttonHandles.value(button)) - 1);
            if (!prev)
                continue;
            const int x = prev->width() + owner->handleWidth();
            const int y = (prev->height() - button->height()) / 2 + 2;
            button->move(owner->pos() + QPoint(x, y));
        }
    }

    CollapsibleSplitter* owner;
    int side;
    QList<int> restoreSizes;
    QList<int> currentSizes;
    QMap<QWidget*, bool> collapsedPanes;
    QMap<CollapseButton*, QSplitterHandle*> buttonHandles;
    QMap<int, CollapseButton*> buttonsByIndex;
    bool buttonsVisible = true;
};

CollapsibleSplitter::CollapsibleSplitter(int side, Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent), d(new CollapsibleSplitterPrivate(this, side))
{
    connect(this, &QSplitter::splitterMoved, this, &CollapsibleSplitter::OnSplitterMoved);
}

CollapsibleSplitter::~CollapsibleSplitter()
{
    delete d;
}

void CollapsibleSplitter::addWidget(QWidget* widget)
{
    if (indexOf(widget) != -1)
        return;
    QSplitter::addWidget(widget);
    const int i = indexOf(widget);
    if (i != 0) {
        auto* button = new CollapseButton(d->side, parentWidget());
        d->buttonHandles.insert(button, handle(i));
        d->buttonsByIndex.insert(i, button);
        connect(button, &QPushButton::clicked, this, &CollapsibleSplitter::MoveSplitter);
        if (!d->buttonsVisible)
            button->hide();
    }
    d->restoreSizes.append(d->extent(widget));
    d->currentSizes.append(d->extent(widget));
}

void CollapsibleSplitter::insertWidget(int index, QWidget* widget)
{
    const int previous = indexOf(widget);
    if (previous == index)
        return;
    QSplitter::insertWidget(index, widget);
    const int at = indexOf(widget);
    if (previous == -1) {
        d->restoreSizes.insert(at, d->extent(widget));
        d->currentSizes.insert(at, d->extent(widget));
        return;
    }
    d->restoreSizes.move(previous, at);
    d->currentSizes.move(previous, at);
}

QWidget* CollapsibleSplitter::replaceWidget(int index, QWidget* widget)
{
    QWidget* old = QSplitter::replaceWidget(index, widget);
    if (old)
        d->restoreSizes[index] = d->currentSizes[index] = d->extent(widget);
    return old;
}

void CollapsibleSplitter::setSizes(const QList<int>& list)
{
    QSplitter::setSizes(list);
    d->restoreSizes = d->currentSizes = sizes();
}

void CollapsibleSplitter::setPaneSize(int index, int size)
{
    d->restoreSizes[index] = d->currentSizes[index] = size;
    setSizes(d->currentSizes);
}

int CollapsibleSplitter::currentSize(int index) const
{
    return d->currentSizes.value(index);
}

int CollapsibleSplitter::restoreSize(int index) const
{
    return d->restoreSizes.value(index);
}

void CollapsibleSplitter::setButtonsVisible(bool visible)
{
    d->buttonsVisible = visible;
    for (CollapseButton* button : d->buttonHandles.keys())
        button->setVisible(visible);
    QTimer::singleShot(50, this, [this] { d->positionButtons(); });
}

void CollapsibleSplitter::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    d->positionButtons();
}

void CollapsibleSplitter::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The panes have their final sizes only once the layout has settled.
    QTimer::singleShot(300, this, [this] { d->positionButtons(); });
}

void CollapsibleSplitter::MoveSplitter()
{
    auto* button = qobject_cast<CollapseButton*>(sender());
    if (!button)
        return;
    const int p = d->paneIndexOf(button);
    if (p < 0 || p >= d->currentSizes.size())
        return;
    const int n = d->neighbourOf(p);
    const bool openNeighbour = n != -1 && !d->isCollapsed(n);
    if (button->isCollapsed()) {
        if (openNeighbour)
            d->currentSizes[n] += d->restoreSizes[n];
        d->collapsedPanes[widget(p)] = true;
        d->currentSizes[p] = 0;
    } else {
        if (openNeighbour)
            d->currentSizes[n] = d->restoreSizes[n];
        d->currentSizes[p] = d->restoreSizes[p];
        d->collapsedPanes[widget(p)] = false;
    }
    QSplitter::setSizes(d->currentSizes);
    d->positionButtons();
}

void CollapsibleSplitter::OnSplitterMoved(int, int index)
{
    const QList<int> s = sizes();
    CollapseButton* button = d->buttonsByIndex.value(index);
    if (!button)
        return;
    const int p = d->paneIndexOf(button);
    QWidget* pane = widget(p);
    if (!pane)
        return;
    const bool wasCollapsed = d->collapsedPanes.value(pane);
    for (int k = 0; k < s.size() && k < d->currentSizes.size(); ++k) {
        if (!wasCollapsed)
            d->restoreSizes[k] = s[k];
        d->currentSizes[k] = s[k];
    }
    const bool collapsed = d->currentSizes.value(p) == 0;
    button->setCollapsed(collapsed);
    d->collapsedPanes[pane] = collapsed;
    d->positionButtons();
}
