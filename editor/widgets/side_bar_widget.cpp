#include "widgets/side_bar_widget.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOptionToolBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

class SideBarWidgetPrivate
{
public:
    explicit SideBarWidgetPrivate(SideBarWidget* owner) : owner(owner) {}

    // A page's tool button fills the bar less its margins and frame; later width changes of the
    // bar do not reach existing buttons.
    void fitButton(QAction* action)
    {
        QWidget* button = toolBar->widgetForAction(action);
        if (!button)
            return;
        const int left = toolBar->layout() ? toolBar->layout()->contentsMargins().left()
                                           : toolBar->contentsMargins().left();
        QStyleOptionToolBar option;
        option.initFrom(toolBar);
        const int frame = toolBar->style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, &option, toolBar);
        const int width = toolBar->width() - 2 * left - frame;
        button->setMaximumWidth(width);
        button->setMinimumWidth(width);
    }

    void prepareAction(QAction* action, const QIcon& icon, const QString& text)
    {
        action->setText(text);
        action->setToolTip(text);
        action->setIcon(icon);
        action->setCheckable(true);
        group->addAction(action);
    }

    SideBarWidget* owner;
    QTabWidget* pages = nullptr;
    QToolBar* toolBar = nullptr;
    QActionGroup* group = nullptr;
    QVBoxLayout* leftColumn = nullptr;
    QVBoxLayout* contentColumn = nullptr;
    QHBoxLayout* cornerRow = nullptr;
    QHBoxLayout* bottomRow = nullptr;
    QWidget* bottom = nullptr;
    QWidget* corner = nullptr;
    QWidget* bottomBar = nullptr;
    QWidget* loadingPage = nullptr;
    QMovie* movie = nullptr;
    QWidget* failurePage = nullptr;
    QLabel* notice = nullptr;
    QStackedWidget* states = nullptr;
};

SideBarWidget::SideBarWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<SideBarWidgetPrivate>(this))
{
    setObjectName("sidebar_widget");

    d->loadingPage = new QWidget;
    d->movie = new QMovie(":/template/template-loading", QByteArray(), this);
    d->movie->start();
    auto* movieLabel = new QLabel;
    movieLabel->setMovie(d->movie);
    auto* loadingText = new QLabel(tr("loading"));
    auto* loadingLayout = new QVBoxLayout(d->loadingPage);
    loadingLayout->setContentsMargins(0, 0, 0, 0);
    loadingLayout->setSpacing(16);
    loadingLayout->addStretch();
    loadingLayout->addWidget(movieLabel, 0, Qt::AlignCenter);
    loadingLayout->addWidget(loadingText, 0, Qt::AlignCenter);
    loadingLayout->addStretch();

    d->pages = new QTabWidget(this);
    d->pages->tabBar()->hide();

    d->failurePage = new QWidget;
    auto* failPicture = new QLabel;
    failPicture->setPixmap(QIcon(":/template/template-load-fail").pixmap(96, 72));
    d->notice = new QLabel(QString("%1<font color=#3BD698>%2</font>%3")
                               .arg(tr("Error loading. Click "), 0, QChar(' '))
                               .arg(tr("reload"), 0, QChar(' '))
                               .arg(tr(" to try again"), 0, QChar(' ')));
    d->notice->installEventFilter(this);
    auto* failLayout = new QVBoxLayout(d->failurePage);
    failLayout->setContentsMargins(0, 0, 0, 0);
    failLayout->addStretch();
    failLayout->setSpacing(16);
    failLayout->addWidget(failPicture, 0, Qt::AlignCenter);
    failLayout->addWidget(d->notice, 0, Qt::AlignCenter);
    failLayout->addStretch();

    d->states = new QStackedWidget;
    d->states->insertWidget(Loading, d->loadingPage);
    d->states->insertWidget(Pages, d->pages);
    d->states->insertWidget(LoadFailed, d->failurePage);
    d->states->setCurrentIndex(Loading);

    d->contentColumn = new QVBoxLayout;
    d->contentColumn->setSpacing(0);
    d->contentColumn->addWidget(d->states, 1);
    d->bottomRow = new QHBoxLayout;
    d->contentColumn->addLayout(d->bottomRow, 0);

    d->group = new QActionGroup(this);

    d->toolBar = new QToolBar(this);
    d->toolBar->setContentsMargins(0, 0, 0, 0);
    if (QLayout* layout = d->toolBar->layout()) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    d->toolBar->setObjectName("sidebar");
    d->toolBar->installEventFilter(this);
    d->toolBar->setFixedWidth(72);
    d->toolBar->setOrientation(Qt::Vertical);
    d->toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    d->toolBar->setIconSize(QSize(32, 32));

    d->leftColumn = new QVBoxLayout;
    d->leftColumn->setSpacing(0);
    d->leftColumn->addWidget(d->toolBar);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(d->leftColumn);
    outer->addLayout(d->contentColumn);

    connect(d->toolBar, &QToolBar::actionTriggered, this,
            [this](QAction* action) { d->pages->setCurrentIndex(d->toolBar->actions().indexOf(action)); });
    connect(d->pages, &QTabWidget::currentChanged, this, &SideBarWidget::setCurrentPage);
}

SideBarWidget::~SideBarWidget() = default;

int SideBarWidget::addPage(QWidget* page, const QString& text)
{
    return addPage(page, QIcon(), text);
}

int SideBarWidget::addPage(QWidget* page, const QIcon& icon, const QString& text)
{
    const int index = d->pages->addTab(page, text);
    QAction* action = d->toolBar->addAction(text);
    d->prepareAction(action, icon, text);
    d->fitButton(action);
    emit PageAdded(index);
    return index;
}

int SideBarWidget::insertPage(int index, QWidget* page, const QString& text)
{
    return insertPage(index, page, QIcon(), text);
}

int SideBarWidget::insertPage(int index, QWidget* page, const QIcon& icon, const QString& text)
{
    const int at = d->pages->insertTab(index, page, text);
    auto* action = new QAction(d->toolBar);
    d->prepareAction(action, icon, text);
    d->toolBar->insertAction(d->toolBar->actions().value(at), action);
    d->fitButton(action);
    emit PageAdded(at);
    return at;
}

void SideBarWidget::removePage(int index)
{
    d->pages->removeTab(index);
    if (QAction* action = d->toolBar->actions().value(index))
        d->toolBar->removeAction(action);
    emit PageRemoved(index);
}

int SideBarWidget::currentPage() const
{
    return d->pages->currentIndex();
}

void SideBarWidget::setCurrentPage(int page)
{
    d->pages->setCurrentIndex(page);
    if (QAction* action = d->toolBar->actions().value(page))
        action->setChecked(true);
    emit CurrentPageChanged(page);
}

QWidget* SideBarWidget::page(int index) const
{
    return d->pages->widget(index);
}

QAction* SideBarWidget::pageAction(int index) const
{
    return d->toolBar->actions().value(index);
}

QIcon SideBarWidget::pageIcon(int index) const
{
    QAction* action = pageAction(index);
    return action ? action->icon() : QIcon();
}

void SideBarWidget::setPageIcon(int index, const QIcon& icon)
{
    if (QAction* action = pageAction(index))
        action->setIcon(icon);
}

int SideBarWidget::iconSize() const
{
    return d->toolBar->iconSize().width();
}

void SideBarWidget::setIconSize(int size)
{
    d->toolBar->setIconSize(QSize(size, size));
}

int SideBarWidget::sideBarWidth() const
{
    return d->toolBar->minimumWidth();
}

void SideBarWidget::setSideBarWidth(int width)
{
    d->toolBar->setFixedWidth(width);
}

QMargins SideBarWidget::contentsMargins() const
{
    return d->contentColumn->contentsMargins();
}

void SideBarWidget::setContentsMargins(const QMargins& margins)
{
    d->contentColumn->setContentsMargins(margins);
}

QWidget* SideBarWidget::bottomWidget() const
{
    return d->bottom;
}

void SideBarWidget::setBottomWidget(QWidget* widget)
{
    if (d->bottom)
        d->leftColumn->removeWidget(d->bottom);
    d->bottom = widget;
    if (widget)
        d->leftColumn->addWidget(widget, 0);
}

QWidget* SideBarWidget::bottomBarWidget() const
{
    return d->bottomBar;
}

void SideBarWidget::setBottomBarWidget(QWidget* widget, Qt::Alignment alignment)
{
    if (d->bottomBar)
        d->bottomRow->removeWidget(d->bottomBar);
    d->bottomBar = widget;
    if (widget)
        d->bottomRow->addWidget(widget, 1, alignment);
}

QWidget* SideBarWidget::cornerWidget() const
{
    return d->corner;
}

void SideBarWidget::setCornerWidget(QWidget* widget, Qt::Corner)
{
    if (!d->cornerRow) {
        d->cornerRow = new QHBoxLayout;
        d->contentColumn->insertLayout(0, d->cornerRow);
    }
    if (d->corner)
        d->cornerRow->removeWidget(d->corner);
    d->corner = widget;
    if (widget)
        d->cornerRow->addWidget(widget, 0);
}

QWidget* SideBarWidget::addLineButton(int height, const QString& objectName)
{
    auto* line = new QPushButton;
    line->setFocusPolicy(Qt::NoFocus);
    line->setFixedHeight(height);
    line->setObjectName(objectName);
    d->contentColumn->insertWidget(0, line);
    return line;
}

int SideBarWidget::loadingState() const
{
    return d->states->currentIndex();
}

void SideBarWidget::setLoadingState(int state)
{
    d->states->setCurrentIndex(state);
}

QWidget* SideBarWidget::failureNotice() const
{
    return d->notice;
}

bool SideBarWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLabel*>(watched) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit ReloadRequest();
    return QWidget::eventFilter(watched, event);
}
