#include "widgets/components/category_box/category_box.h"

#include "widgets/components/category_box/category_treewidget.h"

#include <QEvent>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

CategoryBox::CategoryBox(QWidget* parent, Qt::WindowFlags flags)
    : CategoryBoxInterface(parent, flags), tree(new CategoryTreeWidget(this))
{
    column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tree);
    setFocusPolicy(tree->focusPolicy());
    setSizePolicy(tree->sizePolicy());
    setBackgroundRole(tree->backgroundRole());
    setPalette(tree->palette());
    setMouseTracking(true);
    setAutoFillBackground(true);
    tree->setFocusProxy(this);
    connect(tree->model(), &QAbstractItemModel::rowsRemoved, this, &CategoryBox::onViewItemChanged);
    connect(tree->model(), &QAbstractItemModel::rowsInserted, this, &CategoryBox::onViewItemChanged);
    connect(tree, &CategoryTreeWidget::pressed, this, &CategoryBox::onMousePress);
}

CategoryBox::~CategoryBox() = default;

int CategoryBox::categoryCount() const
{
    return tree->categoryCount();
}
QString CategoryBox::categoryName(int index) const
{
    return tree->categoryName(index);
}
int CategoryBox::indexOfCategory(const QString& name) const
{
    return tree->indexOfCategory(name);
}
int CategoryBox::addCategory(const QString& name, int type)
{
    return tree->addCategory(name, type);
}
void CategoryBox::removeCategory(int index)
{
    tree->removeCategory(index);
}
int CategoryBox::entryCount(int category) const
{
    return tree->entryCount(category);
}
CategoryBox::Entry* CategoryBox::entry(int category, int row) const
{
    return tree->entry(category, row);
}
int CategoryBox::addEntry(int category, Entry* entry)
{
    return tree->addEntry(category, entry);
}
int CategoryBox::insertEntry(int category, int row, Entry* entry)
{
    return tree->insertEntry(category, row, entry);
}
void CategoryBox::removeEntry(int category, int row)
{
    tree->removeEntry(category, row);
}
int CategoryBox::categoryType(int category) const
{
    return tree->categoryType(category);
}
CategoryBox::Entry* CategoryBox::currentEntry(int category) const
{
    return tree->currentEntry(category);
}
void CategoryBox::setCurrentRow(int category, int row)
{
    tree->setCurrentRow(category, row);
}
bool CategoryBox::hasSelection(int category) const
{
    return tree->hasSelection(category);
}
QList<CategoryBox::Entry*> CategoryBox::selectedEntries(int category) const
{
    return tree->selectedEntries(category);
}
void CategoryBox::setCategoryWidget(int category, QWidget* widget)
{
    tree->setCategoryWidget(category, widget);
}
QWidget* CategoryBox::categoryWidget(int category) const
{
    return tree->categoryWidget(category);
}
void CategoryBox::setCategoryVisible(int category, bool visible)
{
    tree->setCategoryVisible(category, visible);
}
bool CategoryBox::isCategoryVisible(int category) const
{
    return tree->isCategoryVisible(category);
}
void CategoryBox::setCategoryHeaderVisible(int category, bool visible)
{
    tree->setCategoryHeaderVisible(category, visible);
}
bool CategoryBox::isCategoryHeaderVisible(int category) const
{
    return tree->isCategoryHeaderVisible(category);
}
void CategoryBox::setTextVisible(int category, bool visible)
{
    tree->setTextVisible(category, visible);
}
bool CategoryBox::isTextVisible(int category) const
{
    return tree->isTextVisible(category);
}
void CategoryBox::setItemPanelVisible(int category, bool visible)
{
    tree->setItemPanelVisible(category, visible);
}
bool CategoryBox::isItemPanelVisible(int category) const
{
    return tree->isItemPanelVisible(category);
}
void CategoryBox::setIconModeIconSize(const QSize& size)
{
    tree->setIconModeIconSize(size);
}
QSize CategoryBox::iconModeIconSize() const
{
    return tree->iconModeIconSize();
}
void CategoryBox::setIconModeSpacing(int spacing)
{
    tree->setIconModeSpacing(spacing);
}
int CategoryBox::iconModeSpacing() const
{
    return tree->iconModeSpacing();
}
void CategoryBox::setItemMargin(int margin)
{
    tree->setItemMargin(margin);
}
int CategoryBox::itemMargin() const
{
    return tree->itemMargin();
}
void CategoryBox::setFilterVisible(bool visible)
{
    tree->setFilterVisible(visible);
}
bool CategoryBox::isFilterVisible() const
{
    return tree->isFilterVisible();
}
void CategoryBox::setFilterWidget(QWidget* widget)
{
    tree->setFilterWidget(widget);
}
QWidget* CategoryBox::filterWidget() const
{
    return tree->filterWidget();
}

void CategoryBox::clearSelection(int category)
{
    tree->clearSelection(category);
}
void CategoryBox::removeCurrentEntry(int category)
{
    tree->removeCurrentEntry(category);
}
void CategoryBox::editCurrentEntry(int category)
{
    tree->editCurrentEntry(category);
}
void CategoryBox::updateSizeHint(int category)
{
    tree->updateSizeHint(category);
}

void CategoryBox::setTopWidget(QWidget* widget)
{
    if (widget == top)
        return;
    if (!widget) {
        if (top)
            top->hide();
        top = nullptr;
        return;
    }
    auto* row = new QHBoxLayout;
    row->setContentsMargins(2, 2, 8, 2);
    row->addWidget(widget);
    column->insertLayout(0, row);
    top = widget;
}

bool CategoryBox::event(QEvent* event)
{
    if (event->type() == QEvent::StyleChange) {
        QPalette palette = tree->palette();
        palette.setBrush(QPalette::Window, palette.base());
        setPalette(palette);
    }
    return QWidget::event(event);
}

void CategoryBox::resizeEvent(QResizeEvent* event)
{
    CategoryBoxInterface::resizeEvent(event);
    if (QWidget* overlay = overlayWidget())
        overlay->setGeometry(
            QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, overlay->size(), rect()));
}

void CategoryBox::showEvent(QShowEvent* event)
{
    emit visibleChanged(true, event->spontaneous());
}

void CategoryBox::hideEvent(QHideEvent* event)
{
    emit visibleChanged(false, event->spontaneous());
}

void CategoryBox::onMousePress(int category, Entry* entry)
{
    lastPressed = category;
    emit pressed(category, entry);
}

void CategoryBox::onViewItemChanged()
{
    if (QWidget* overlay = overlayWidget())
        overlay->setVisible(tree->topLevelItemCount() == 0);
}
