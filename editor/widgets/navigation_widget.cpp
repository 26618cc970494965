#include "widgets/navigation_widget.h"

#include "widgets/components/flow_layout.h"

#include <QButtonGroup>
#include <QStackedLayout>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

NavigationPage::NavigationPage() : QWidget(nullptr) {}

NavigationPage::~NavigationPage()
{
    // The tool widgets live in the navigation widget's tool bar while shown, yet they are the page's.
    for (const QPointer<QWidget>& widget : tools)
        delete widget.data();
}

void NavigationPage::setContentWidget(QWidget* widget)
{
    if (!layout())
        new QVBoxLayout(this);
    while (QLayoutItem* item = layout()->takeAt(0))
        delete item;
    layout()->setContentsMargins(0, 0, 0, 0);
    layout()->addWidget(widget);
}

QWidget* NavigationPage::contentWidget() const
{
    QLayoutItem* item = layout() ? layout()->itemAt(0) : nullptr;
    return item ? item->widget() : nullptr;
}

void NavigationPage::setToolWidgets(const QList<QWidget*>& widgets)
{
    for (const QPointer<QWidget>& widget : tools)
        delete widget.data();
    tools.clear();
    for (QWidget* widget : widgets) {
        widget->setParent(this);
        tools.append(widget);
    }
}

QList<QWidget*> NavigationPage::toolWidgets() const
{
    QList<QWidget*> alive;
    for (const QPointer<QWidget>& widget : tools)
        if (widget)
            alive.append(widget);
    return alive;
}

void NavigationPage::setOverlayWidget(QWidget* widget)
{
    if (!widget)
        return;
    if (widget->parentWidget() != this)
        widget->setParent(this);
    overlay = widget;
    updateGeometry();
}

void NavigationPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (overlay)
        overlay->setGeometry(
            QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, overlay->sizeHint(), rect()));
}

NavigationWidget::NavigationWidget(QWidget* parent)
    : QWidget(parent), group(new QButtonGroup(this)), buttonRow(new FlowLayout(0, 0, 4)),
      stack(new QStackedLayout), column(new QVBoxLayout)
{
    buttonRow->setSpacing(0);
    column->setSpacing(8);
    column->addLayout(buttonRow, 0);
    column->addLayout(stack, 1);
    setLayout(column);
    connect(group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &NavigationWidget::OnButtonClicked);
}

NavigationWidget::~NavigationWidget()
{
    // The tool bar holds the shown tool widgets; it goes first, while the action table still lives.
    delete tools;
}

int NavigationWidget::addPage(NavigationPage* page)
{
    return addPage(QIcon(), QString(), page);
}

int NavigationWidget::addPage(const QString& text, NavigationPage* page)
{
    return addPage(QIcon(), text, page);
}

int NavigationWidget::addPage(const QIcon& icon, const QString& text, NavigationPage* page)
{
    const int index = stack->addWidget(page);
    QAbstractButton* button = makeButton(icon, text);
    buttonRow->addWidget(button);
    group->addButton(button);
    buttons.insert(index, button);
    pages.insert(button, page);
    if (index == 0) {
        button->setChecked(true);
        setCurrentIndex(0);
    }
    return index;
}

int NavigationWidget::insertPage(int index, NavigationPage* page)
{
    return insertPage(index, QIcon(), QString(), page);
}

int NavigationWidget::insertPage(int index, const QString& text, NavigationPage* page)
{
    return insertPage(index, QIcon(), text, page);
}

int NavigationWidget::insertPage(int index, const QIcon& icon, const QString& text, NavigationPage* page)
{
    const int at = stack->insertWidget(index, page);
    QAbstractButton* button = makeButton(icon, text);
    buttonRow->insertWidget(at, button);
    group->addButton(button, at);
    buttons.insert(at, button);
    pages.insert(button, page);
    if (at == 0)
        setCurrentIndex(0);
    return at;
}

int NavigationWidget::removePage(NavigationPage* page)
{
    const int index = stack->indexOf(page);
    if (index < 0)
        return 0;
    stack->removeWidget(page);
    QAbstractButton* button = buttons.value(index);
    if (!button)
        return 0;
    buttonRow->removeWidget(button);
    group->removeButton(button);
    buttons.removeAt(index);
    pages.remove(button);
    // The button has no place any more; the page stays with its caller.
    button->deleteLater();
    return 1;
}

void NavigationWidget::setCurrentIndex(int index)
{
    QAbstractButton* button = buttons.value(index);
    if (!button)
        return;
    button->setChecked(true);
    stack->setCurrentIndex(index);
    refreshToolBar(pages.value(button));
    emit CurrentIndexChanged(index);
}

int NavigationWidget::currentIndex() const
{
    const int index = stack->currentIndex();
    if (!buttons.value(index)) {
        qWarning("Error index while binding button to widget.");
        return -1;
    }
    return index;
}

NavigationPage* NavigationWidget::currentPage() const
{
    return pages.value(group->checkedButton());
}

NavigationPage* NavigationWidget::pageAt(int index) const
{
    return pages.value(buttons.value(index));
}

void NavigationWidget::OnButtonClicked(QAbstractButton* button)
{
    NavigationPage* page = pages.value(button);
    if (!page)
        return;
    stack->setCurrentWidget(page);
    const int index = qMax(0, buttons.indexOf(button));
    refreshToolBar(page);
    emit CurrentIndexChanged(index);
}

QAbstractButton* NavigationWidget::makeButton(const QIcon& icon, const QString& text)
{
    auto* button = new QToolButton;
    button->setProperty("isNavigationButton", true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    button->setFixedWidth(buttonWidth);
    button->setIconSize(iconSize);
    button->setIcon(icon);
    if (!text.isEmpty()) {
        button->setText(text);
        button->setToolTip(text);
    }
    return button;
}

void NavigationWidget::refreshToolBar(NavigationPage* page)
{
    if (!tools) {
        tools = new QToolBar(this);
        tools->setIconSize(QSize(16, 16));
        column->addWidget(tools, 1, Qt::AlignRight);
    }
    // Removing an action only hides its widget; each widget keeps one action for its lifetime, so
    // switching pages neither deletes the pages' widgets nor piles up actions.
    tools->clear();
    const QList<QWidget*> widgets = page ? page->toolWidgets() : QList<QWidget*>();
    for (QWidget* widget : widgets) {
        QAction* action = toolActions.value(widget);
        if (action) {
            tools->addAction(action);
        } else {
            action = tools->addWidget(widget);
            toolActions.insert(widget, action);
            connect(widget, &QObject::destroyed, this, [this, widget, action] {
                toolActions.remove(widget);
                action->deleteLater();
            });
        }
        action->setVisible(true);
    }
    tools->setVisible(!widgets.isEmpty());
}
