#include "widgets/dialogs/action_type_dialog.h"

#include "Object/Root.h"
#include "game_entry.h"
#include "kernel/game/proto_actor.h"
#include "ui/widget/resource_view.h"
#include "widgets/components/search_box.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSlider>
#include <QSortFilterProxyModel>
#include <QTimerEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace ActionTypeDialogNamespase {

ListViewItemModel::ListViewItemModel(QObject* parent, int listKind)
    : QAbstractListModel(parent), actorIcon(":/property/property-actor"),
      actionIcon(":/property/property-action"), playerIcon(":/property/property-player"), listKind(listKind)
{
}

ListViewItemModel::~ListViewItemModel()
{
    qDeleteAll(items);
}

QModelIndex ListViewItemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || row >= rowCount(parent))
        return {};
    return createIndex(row, column, items[row]);
}

int ListViewItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : items.size();
}

QVariant ListViewItemModel::data(const QModelIndex& index, int role) const
{
    const ListViewItem* item =
        index.isValid() ? static_cast<ListViewItem*>(index.internalPointer()) : nullptr;
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return item->text;
    case Qt::DecorationRole:
        if (listKind == 0)
            return index.row() == 0 ? playerIcon : actorIcon;
        return actionIcon;
    case Qt::ToolTipRole:
    case Qt::UserRole:
        return item->value;
    default:
        return {};
    }
}

void ListViewItemModel::SetItems(const QList<ListViewItem*>& newItems)
{
    if (!items.isEmpty()) {
        beginRemoveRows({}, 0, items.size() - 1);
        qDeleteAll(items);
        items.clear();
        endRemoveRows();
    }
    if (!newItems.isEmpty()) {
        beginInsertRows({}, 0, newItems.size() - 1);
        items = newItems;
        endInsertRows();
    }
}

void ListViewItemModel::SetStringList(const QStringList& strings)
{
    QList<ListViewItem*> made;
    for (const QString& text : strings)
        made.append(new ListViewItem{text, text});
    SetItems(made);
}

namespace {

void WalkActors(const QString& folder, const QRegularExpression& actorFile, QSet<QString>& seen,
                QList<ListViewItem*>& found)
{
    // A linked folder that leads back to one already walked would never end.
    if (seen.contains(QFileInfo(folder).canonicalFilePath()))
        return;
    seen.insert(QFileInfo(folder).canonicalFilePath());
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            WalkActors(entry.absoluteFilePath(), actorFile, seen, found);
        else if (actorFile.match(entry.fileName()).hasMatch())
            found.append(new ListViewItem{entry.fileName(), entry.absoluteFilePath()});
    }
}

// Scene answers are decimal numbers; anything else (no model, an unhandled event) reads as 0.
int Number(const std::string& answer)
{
    bool ok = false;
    const int value = QString::fromStdString(answer).trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

QList<ListViewItem*> FindActors(const QString& folder)
{
    QList<ListViewItem*> found;
    if (!QFileInfo(folder).isDir())
        return found;
    QSet<QString> seen;
    const QRegularExpression actorFile(QRegularExpression::wildcardToRegularExpression("*.actor"),
                                       QRegularExpression::CaseInsensitiveOption);
    WalkActors(folder, actorFile, seen, found);
    return found;
}

} // namespace ActionTypeDialogNamespase

using namespace ActionTypeDialogNamespase;

class ActionTypeDialogPrivate
{
public:
    explicit ActionTypeDialogPrivate(ActionTypeDialog* q) : q(q) {}

    std::string event(const char* name, const std::vector<std::string>& args = {})
    {
        return preview->HandleSceneEvent(name, args);
    }

    void startTimer()
    {
        if (timerId == -1)
            timerId = q->startTimer(16);
    }

    void stopTimer()
    {
        if (timerId != -1)
            q->killTimer(timerId);
        timerId = -1;
    }

    // A titled column with a search field above content (the list, or the label holding it).
    QFrame* listColumn(const QString& title, QWidget* content, QSortFilterProxyModel* proxy);
    void fillActors();
    void actorChanged(const QModelIndex& current);
    void actionChanged(const QModelIndex& current);
    void playToggled(bool checked);
    void step(int delta);
    void sliderMoved(int value);
    void poll();

    ActionTypeDialog* q;
    QListView* actorListView = nullptr;
    ResourceView* preview = nullptr;
    ListViewItemModel* actorModel = nullptr;
    ListViewItemModel* actionModel = nullptr;
    QListView* actionListView = nullptr;
    QMap<QString, QStringList> actionCache;
    QPushButton* okButton = nullptr;
    QString action;
    QSlider* slider = nullptr;
    QToolButton* playButton = nullptr;
    QLabel* timeLabel = nullptr;
    int duration = -1;
    int position = -1;
    int shownPosition = -1;
    int timerId = -1;
    bool paused = false;
};

QFrame* ActionTypeDialogPrivate::listColumn(const QString& title, QWidget* content,
                                            QSortFilterProxyModel* proxy)
{
    auto* column = new QFrame;
    column->setObjectName("ActionTypeDialogFrame");
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title);
    layout->addWidget(label);
    auto* frame = new QFrame;
    frame->setObjectName("ActionTypeDialogListFrame");
    auto* frameLayout = new QVBoxLayout(frame);
    auto* search = new SearchBox;
    frameLayout->addWidget(search);
    frameLayout->addWidget(content);
    layout->addWidget(frame);
    QObject::connect(search, &SearchBox::searchTextChanged, proxy,
                     &QSortFilterProxyModel::setFilterFixedString);
    return column;
}

void ActionTypeDialogPrivate::fillActors()
{
    QList<ListViewItem*> items;
    ZELK::Root* root = ZELK::Root::getSingletonPtr();
    const QString rootPath = root ? QString::fromUtf8(root->getRootPath().c_str()) : QString();
    items.append(new ListViewItem{ActionTypeDialog::tr("Player"),
                                  QFileInfo(rootPath + "Media/Neccessary/boy.actor").absoluteFilePath()});
    items.append(FindActors(QString::fromStdString(GetGamePath()) + "asset"));
    actorModel->SetItems(items);
}

void ActionTypeDialogPrivate::actorChanged(const QModelIndex& current)
{
    const QString path = current.data(Qt::UserRole).toString();
    preview->SetModel("actor", "");
    duration = -1;
    shownPosition = -1;
    QStringList names;
    const bool exists = QFileInfo(path).isFile();
    if (actionCache.contains(path)) {
        names = actionCache.value(path);
    } else if (exists) {
        request_get_action_by_actor(path, names);
        actionCache.insert(path, names);
    }
    if (exists)
        preview->SetModel("actor", path.toStdString());
    event("PauseSkill");
    actionModel->SetStringList(names);
    playButton->setChecked(true);
    playButton->setEnabled(false);
    slider->setEnabled(false);
    slider->setValue(0);
    timeLabel->setText("0.000/0.000");
    okButton->setEnabled(false);
    stopTimer();
    actionListView->show();
    preview->show();
}

void ActionTypeDialogPrivate::actionChanged(const QModelIndex& current)
{
    const QString name = current.data(Qt::UserRole).toString();
    action = name;
    position = 0;
    shownPosition = -1;
    paused = false;
    duration = Number(event("PlaySkill", {name.toStdString(), "0"}));
    slider->setEnabled(true);
    slider->setValue(0);
    slider->setMaximum(duration);
    playButton->setChecked(false);
    playButton->setEnabled(true);
    okButton->setEnabled(true);
    startTimer();
}

void ActionTypeDialogPrivate::playToggled(bool checked)
{
    paused = checked;
    if (checked) {
        event("PauseSkill");
        return;
    }
    event("PlaySkill", {action.toStdString(), std::to_string(position)});
    shownPosition = -1;
    startTimer();
}

void ActionTypeDialogPrivate::step(int delta)
{
    if (paused)
        event("SetSkillPosition", {action.toStdString(), std::to_string(position + delta)});
}

void ActionTypeDialogPrivate::sliderMoved(int value)
{
    if (value != position)
        event("SetSkillPosition", {action.toStdString(), std::to_string(value)});
}

void ActionTypeDialogPrivate::poll()
{
    if (duration == -1)
        return;
    position = Number(event("GetSkillPosition"));
    if (position != shownPosition || paused) {
        shownPosition = position;
        slider->setValue(position);
        timeLabel->setText(QString("%1/%2").arg(QString::number(position / 1000.0, 'f', 3),
                                                QString::number(duration / 1000.0, 'f', 3)));
        return;
    }
    // The position stood still while playing: the action ended.
    position = 0;
    playButton->setChecked(true);
    stopTimer();
}

ActionTypeDialog::ActionTypeDialog()
    : FramelessDialog(nullptr), d(std::make_unique<ActionTypeDialogPrivate>(this))
{
    auto* buttons = new QDialogButtonBox(Qt::Horizontal);
    d->okButton = buttons->addButton(QDialogButtonBox::Ok);
    d->okButton->setObjectName("ok_button");
    d->okButton->setEnabled(false);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName("cancel_button");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    d->preview = new ResourceView;
    d->preview->setMinimumWidth(200);

    auto* main = new QFrame;
    main->setObjectName("ActionTypeDialogMainFrame");
    auto* mainLayout = new QHBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(4);

    d->actorListView = new QListView;
    d->actorModel = new ListViewItemModel(d->actorListView, 0);
    auto* actorProxy = new QSortFilterProxyModel(d->actorListView);
    actorProxy->setSourceModel(d->actorModel);
    d->actorListView->setModel(actorProxy);
    d->fillActors();
    mainLayout->addWidget(d->listColumn(tr("ActorList"), d->actorListView, actorProxy), 1);

    d->actionListView = new QListView;
    d->actionModel = new ListViewItemModel(d->actionListView, 1);
    auto* actionProxy = new QSortFilterProxyModel(d->actionListView);
    actionProxy->setSourceModel(d->actionModel);
    d->actionListView->setModel(actionProxy);
    auto* notAction = new QLabel(tr("not_action"));
    notAction->setAlignment(Qt::AlignCenter);
    auto* actionHolder = new QHBoxLayout(notAction);
    actionHolder->setContentsMargins(0, 0, 0, 0);
    actionHolder->addWidget(d->actionListView);
    d->actionListView->hide();
    QFrame* actionColumn = d->listColumn(tr("ActionList"), notAction, actionProxy);
    actionColumn->findChild<QLabel*>()->setFixedHeight(18);
    mainLayout->addWidget(actionColumn, 1);

    auto* previewColumn = new QFrame;
    auto* previewLayout = new QVBoxLayout(previewColumn);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(0);
    auto* previewTitle = new QLabel(tr("ResourceView"));
    previewTitle->setFixedHeight(20);
    previewLayout->addWidget(previewTitle);
    auto* notPreview = new QLabel(tr("not_preview"));
    notPreview->setAlignment(Qt::AlignCenter);
    notPreview->setObjectName("ActionTypeDialogInfoLabel");
    auto* previewHolder = new QHBoxLayout(notPreview);
    previewHolder->setContentsMargins(0, 0, 0, 0);
    previewHolder->addWidget(d->preview);
    d->preview->hide();
    previewLayout->addWidget(notPreview);

    auto* controls = new QFrame;
    controls->setObjectName("ActionTypeDialogResourceFrame");
    controls->setFixedHeight(30);
    auto* controlsLayout = new QHBoxLayout(controls);
    controlsLayout->setContentsMargins(0, 0, 0, 0);
    controlsLayout->setSpacing(5);
    const auto stepButton = [](const char* name) {
        auto* button = new QToolButton;
        button->setObjectName(name);
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(16, 16);
        return button;
    };
    QToolButton* previous = stepButton("btn_pre");
    QToolButton* next = stepButton("btn_next");
    d->playButton = new QToolButton;
    d->playButton->setObjectName("play_btn_");
    d->playButton->setCheckable(true);
    QIcon playIcon;
    playIcon.addFile(":/box/box-play-pause", QSize(24, 24), QIcon::Normal, QIcon::Off);
    playIcon.addFile(":/box/box-play-star", QSize(24, 24), QIcon::Normal, QIcon::On);
    d->playButton->setIcon(playIcon);
    d->playButton->setIconSize(QSize(24, 24));
    d->playButton->setFixedSize(24, 24);
    d->playButton->setChecked(true);
    d->slider = new QSlider(Qt::Horizontal);
    d->timeLabel = new QLabel("0.000/0.000");
    controlsLayout->addStretch(1);
    controlsLayout->addWidget(previous, 3);
    controlsLayout->addWidget(d->playButton, 3);
    controlsLayout->addWidget(next, 3);
    controlsLayout->addWidget(d->slider, 10);
    controlsLayout->addWidget(d->timeLabel, 3);
    controlsLayout->addStretch(1);
    previewLayout->addWidget(controls);
    mainLayout->addWidget(previewColumn, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(main);
    layout->addWidget(buttons, 0, Qt::AlignBottom | Qt::AlignRight);
    setMinimumSize(880, 520);
    setObjectName("ActionTypeDialog");
    setWindowTitle(tr("action_choice"));

    connect(d->actorListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { d->actorChanged(current); });
    connect(d->actionListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { d->actionChanged(current); });
    connect(d->playButton, &QAbstractButton::toggled, this,
            [this](bool checked) { d->playToggled(checked); });
    connect(previous, &QAbstractButton::clicked, this, [this] { d->step(-1); });
    connect(next, &QAbstractButton::clicked, this, [this] { d->step(1); });
    connect(d->slider, &QAbstractSlider::valueChanged, this, [this](int value) { d->sliderMoved(value); });
    d->startTimer();
}

ActionTypeDialog::~ActionTypeDialog() = default;

QString ActionTypeDialog::GetAction() const
{
    return d->action;
}

void ActionTypeDialog::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == d->timerId)
        d->poll();
    else
        FramelessDialog::timerEvent(event);
}
