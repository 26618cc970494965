#include "widgets/dialogs/popupbox.h"

#include "Debug/SwitchableProfiler.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct ShowSettings
{
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    int direction = 1;
    double showFadeRange[2] = {1.0, 0.3};
    double vanishFadeRange[2] = {1.0, 0.3};
    QPoint slideRange[2];
    int slideMs = 500;
    int showFadeMs = 500;
    int vanishFadeMs = 150;
    int shiftMs = 500;
    QRect targetRect;
};

// Where a box of size w x h ends inside r for an alignment.
QPoint EndPoint(Qt::Alignment alignment, const QRect& r, int w, int h)
{
    const int m = 10;
    const QPoint c = r.center();
    switch (int(alignment)) {
    case Qt::AlignLeft:
    case Qt::AlignTop:
        return r.topLeft() + QPoint(m, m);
    case Qt::AlignRight:
    case Qt::AlignBottom:
        return QPoint(r.right() - m - w, r.top() + m);
    case Qt::AlignHCenter:
    case Qt::AlignHCenter | Qt::AlignTop:
        return QPoint(c.x() - w / 2, 0);
    case Qt::AlignVCenter:
    case Qt::AlignVCenter | Qt::AlignLeft:
        return QPoint(0, c.y() - h / 2);
    case Qt::AlignCenter:
        return QPoint(c.x() - w / 2, c.y() - h / 2);
    case Qt::AlignLeft | Qt::AlignTop:
        return r.topLeft();
    case Qt::AlignLeft | Qt::AlignBottom:
        return QPoint(r.left(), r.bottom() - h);
    case Qt::AlignRight | Qt::AlignTop:
        return QPoint(r.right() - w, r.top());
    case Qt::AlignRight | Qt::AlignBottom:
        return QPoint(r.right() - w, r.bottom() - h);
    case Qt::AlignHCenter | Qt::AlignBottom:
        return QPoint(c.x() - w / 2, r.bottom() - h);
    case Qt::AlignVCenter | Qt::AlignRight:
        return QPoint(r.right() - w, c.y() - h / 2);
    default:
        return QPoint(0, 0);
    }
}

QPoint StartPoint(int direction, const QRect& r, const QPoint& end, int w, int h)
{
    switch (direction) {
    case 0:
        return QPoint(r.left() - 40, end.y());
    case 1:
        return QPoint(r.right() - w + 40, end.y());
    case 2:
        return QPoint(end.x(), r.top() - h);
    case 3:
        return QPoint(end.x(), r.bottom() + h);
    default:
        return QPoint(0, 0);
    }
}

// The step a box moves for a slide direction: +x for 0, -x for 1, +y for 2, -y for 3.
QPoint Shift(int direction, int amount)
{
    switch (direction) {
    case 0:
        return QPoint(amount, 0);
    case 1:
        return QPoint(-amount, 0);
    case 2:
        return QPoint(0, amount);
    default:
        return QPoint(0, -amount);
    }
}

} // namespace

class PopupBoxPrivate
{
public:
    virtual ~PopupBoxPrivate() = default;

    virtual void Init(PopupBox* box);
    virtual void RemoveAllAnimations();
    virtual void InitAnimations(PopupBox* box);
    virtual void InitConnections();

    PopupBox* owner = nullptr;
    QPointer<PopupBoxGroup> group;
    QPushButton* closeButton = nullptr;
    QCheckBox* dontPromptBox = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* mainLayout = nullptr;
    QHBoxLayout* topRow = nullptr;
    QHBoxLayout* contentRow = nullptr;
    QHBoxLayout* bottomRow = nullptr;
    QTimer* vanishTimer = nullptr;
    bool dontPromptAgain = false;
    bool autoVanish = false;
    int stayMs = 0;
    QGraphicsOpacityEffect* opacityEffect = nullptr;
    QParallelAnimationGroup* animGroup = nullptr;
    QPropertyAnimation* slideAnim = nullptr;
    QPropertyAnimation* shiftAnim = nullptr;
    QPropertyAnimation* showFadeAnim = nullptr;
    QPropertyAnimation* vanishFadeAnim = nullptr;
    QList<QPropertyAnimation*> ownAnims;
    ShowSettings settings;
};

void PopupBoxPrivate::Init(PopupBox* box)
{
    owner = box;
    closeButton = new QPushButton(box);
    closeButton->setIcon(QIcon(QStringLiteral(":/window/window-popup-close")));
    dontPromptBox = new QCheckBox(PopupBox::tr("Don't prompt again"), box);
    mainLayout = new QVBoxLayout(box);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    topRow = new QHBoxLayout;
    topRow->addStretch();
    topRow->addWidget(closeButton);
    contentRow = new QHBoxLayout;
    contentRow->setContentsMargins(0, 0, 0, 0);
    bottomRow = new QHBoxLayout;
    bottomRow->addStretch();
    bottomRow->addWidget(dontPromptBox);
    bottomRow->addStretch();
    mainLayout->addLayout(topRow);
    mainLayout->addLayout(contentRow);
    mainLayout->addLayout(bottomRow);
    vanishTimer = new QTimer(box);
    InitAnimations(box);
    InitConnections();
}

void PopupBoxPrivate::InitAnimations(PopupBox* box)
{
    opacityEffect = new QGraphicsOpacityEffect(box);
    box->setGraphicsEffect(opacityEffect);
    const auto make = [&](QObject* target, const char* property, int ms) {
        auto* animation = new QPropertyAnimation(target, property, box);
        animation->setDuration(ms);
        return animation;
    };
    slideAnim = make(box, "pos", settings.slideMs);
    showFadeAnim = make(opacityEffect, "opacity", settings.showFadeMs);
    showFadeAnim->setStartValue(settings.showFadeRange[0]);
    showFadeAnim->setEndValue(settings.showFadeRange[1]);
    vanishFadeAnim = make(opacityEffect, "opacity", settings.vanishFadeMs);
    vanishFadeAnim->setStartValue(settings.vanishFadeRange[0]);
    vanishFadeAnim->setEndValue(settings.vanishFadeRange[1]);
    shiftAnim = make(box, "pos", settings.shiftMs);
    animGroup = new QParallelAnimationGroup(box);
    ownAnims = {slideAnim, showFadeAnim, vanishFadeAnim, shiftAnim};
}

void PopupBoxPrivate::InitConnections()
{
    QObject::connect(closeButton, &QPushButton::pressed, owner, &PopupBox::Vanish);
    QObject::connect(dontPromptBox, &QCheckBox::stateChanged, owner, &PopupBox::UpdateShowStatus);
    QObject::connect(animGroup, &QAbstractAnimation::finished, owner, &PopupBox::AnimationFinished);
}

void PopupBoxPrivate::RemoveAllAnimations()
{
    // A group takes its animations as children and lets them go parentless: they go back to
    // the box, which owns them.
    for (QPropertyAnimation* animation : ownAnims) {
        if (animGroup->indexOfAnimation(animation) >= 0) {
            animGroup->removeAnimation(animation);
            animation->setParent(owner);
        }
    }
}

PopupBox::PopupBox(QWidget* parent) : PopupBox(parent, std::make_unique<PopupBoxPrivate>()) {}

PopupBox::PopupBox(QWidget* parent, std::unique_ptr<PopupBoxPrivate> priv)
    : QWidget(parent), d(std::move(priv))
{
    d->Init(this);
    SetAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
}

PopupBox::~PopupBox()
{
    // The animations are children of the box: stop them before they go with it.
    d->animGroup->stop();
}

PopupBox* PopupBox::CreatePopupBox(int alignment, int direction, QWidget* parent)
{
    auto* box = new PopupBox(parent);
    box->SetAlignment(Qt::Alignment(alignment));
    box->SetDirection(direction);
    return box;
}

void PopupBox::SetDirection(int direction)
{
    d->settings.direction = d->group ? d->group->Direction() : direction;
}

void PopupBox::SetAlignment(Qt::Alignment alignment)
{
    d->settings.alignment = d->group ? d->group->Alignment() : alignment;
}

void PopupBox::SetTargetRect(const QRect& rect)
{
    d->settings.targetRect = rect;
}

void PopupBox::SetContentWidget(QWidget* widget)
{
    widget->setParent(this);
    d->content = widget;
    d->contentRow->addWidget(widget);
}

void PopupBox::SetGroup(PopupBoxGroup* group)
{
    d->group = group;
}

bool PopupBox::IsInGroup() const
{
    return d->group != nullptr;
}

void PopupBox::SetAutoVanish(int ms)
{
    d->stayMs = ms;
    d->autoVanish = true;
    d->closeButton->hide();
}

void PopupBox::DisableAutoVanish()
{
    d->stayMs = 0;
    disconnect(d->vanishTimer, &QTimer::timeout, this, &PopupBox::Vanish);
    d->autoVanish = false;
    d->closeButton->show();
}

void PopupBox::ShowCloseButton()
{
    d->closeButton->show();
}
void PopupBox::HideCloseButton()
{
    d->closeButton->hide();
}
void PopupBox::ShowCheckBox()
{
    d->dontPromptBox->show();
}
void PopupBox::HideCheckBox()
{
    d->dontPromptBox->hide();
}

void PopupBox::SetPosAnimation(const QPoint& start, const QPoint& end)
{
    d->settings.slideRange[0] = start;
    d->settings.slideRange[1] = end;
    d->slideAnim->setStartValue(start);
    d->slideAnim->setEndValue(end);
}

void PopupBox::SetShowOpacity(double start, double end)
{
    d->settings.showFadeRange[0] = start;
    d->settings.showFadeRange[1] = end;
    d->showFadeAnim->setStartValue(start);
    d->showFadeAnim->setEndValue(end);
}

void PopupBox::SetVanishOpacity(double start, double end)
{
    d->settings.vanishFadeRange[0] = start;
    d->settings.vanishFadeRange[1] = end;
    d->vanishFadeAnim->setStartValue(start);
    d->vanishFadeAnim->setEndValue(end);
}

void PopupBox::SetShowDuration(int ms)
{
    d->settings.showFadeMs = ms;
    d->showFadeAnim->setDuration(ms);
}

void PopupBox::SetVanishDuration(int ms)
{
    d->settings.vanishFadeMs = ms;
    d->vanishFadeAnim->setDuration(ms);
}

QPushButton* PopupBox::CloseButton() const
{
    return d->closeButton;
}
QCheckBox* PopupBox::CheckBox() const
{
    return d->dontPromptBox;
}
QPropertyAnimation* PopupBox::PosAnimation() const
{
    return d->slideAnim;
}
QPropertyAnimation* PopupBox::ShowOpacityAnimation() const
{
    return d->showFadeAnim;
}
QParallelAnimationGroup* PopupBox::AnimationGroup() const
{
    return d->animGroup;
}
bool PopupBox::IsAutoVanish() const
{
    return d->autoVanish;
}
bool PopupBox::IsDontPromptAgain() const
{
    return d->dontPromptAgain;
}

void PopupBox::StartVanishTimer()
{
    if (!d->autoVanish)
        return;
    connect(d->vanishTimer, &QTimer::timeout, this, &PopupBox::Vanish, Qt::UniqueConnection);
    d->vanishTimer->start(d->stayMs);
}

void PopupBox::PreparationBeforeShowing()
{
    if (d->dontPromptAgain)
        return;
    const QRect& r = d->settings.targetRect;
    const QPoint end = EndPoint(d->settings.alignment, r, width(), height());
    SetPosAnimation(StartPoint(d->settings.direction, r, end, width(), height()), end);
    StartVanishTimer();
}

void PopupBox::Popup()
{
    PreparationBeforeShowing();
    d->animGroup->addAnimation(d->showFadeAnim);
    d->animGroup->addAnimation(d->slideAnim);
    if (d->group) {
        d->group->PopupBoxShown(this);
        return;
    }
    d->animGroup->start();
    show();
}

void PopupBox::Hide()
{
    disconnect(d->animGroup, &QAbstractAnimation::finished, this, &PopupBox::Hide);
    disconnect(d->vanishTimer, &QTimer::timeout, this, &PopupBox::Vanish);
    d->vanishTimer->stop();
    hide();
}

void PopupBox::Vanish()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::scope, "PopupBox::Vanish");
    RemoveAllAnimations();
    d->animGroup->addAnimation(d->vanishFadeAnim);
    connect(d->animGroup, &QAbstractAnimation::finished, this, &PopupBox::Hide, Qt::UniqueConnection);
    d->animGroup->start();
    if (d->group)
        d->group->PopupBoxVanishing(this);
}

void PopupBox::SlipAway()
{
    if (d->animGroup->indexOfAnimation(d->vanishFadeAnim) < 0)
        d->animGroup->addAnimation(d->vanishFadeAnim);
    connect(d->animGroup, &QAbstractAnimation::finished, this, &PopupBox::Hide, Qt::UniqueConnection);
    d->animGroup->start();
}

void PopupBox::UpdateShowStatus(int state)
{
    d->dontPromptAgain = state == Qt::Checked;
}

void PopupBox::RemoveAllAnimations()
{
    d->RemoveAllAnimations();
}

void PopupBox::AnimationFinished()
{
    if (!d->group)
        RemoveAllAnimations();
}

void PopupBox::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

ToastBoxWidget::ToastBoxWidget(QWidget* parent)
    : QFrame(parent), iconLabel(new QLabel(this)), textLabel(new QLabel(this)), rightColumn(new QVBoxLayout)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(16, 16, 16, 16);
    left->addStretch(1);
    iconLabel->setScaledContents(true);
    left->addWidget(iconLabel);
    left->addStretch(1);
    rightColumn->setContentsMargins(0, 0, 16, 0);
    rightColumn->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding));
    rightColumn->addStretch(1);
    QFont bold = textLabel->font();
    bold.setBold(true);
    textLabel->setFont(bold);
    // Notices carry file names and server messages: shown as written.
    textLabel->setTextFormat(Qt::PlainText);
    rightColumn->addWidget(textLabel);
    rightColumn->addStretch(1);
    rightColumn->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding));
    layout->addLayout(left);
    layout->addLayout(rightColumn);
}

void ToastBoxWidget::SetText(const QString& text, int pixelSize, bool wordWrap)
{
    SetFontPixelSize(pixelSize);
    textLabel->setText(text);
    textLabel->setWordWrap(wordWrap);
}

void ToastBoxWidget::SetIcon(const QPixmap& pixmap, int sizeKind)
{
    static const int sides[] = {40, 64, 80};
    iconLabel->setPixmap(pixmap);
    const int side = sides[qBound(0, sizeKind, 2)];
    iconLabel->setFixedSize(side, side);
}

void ToastBoxWidget::AddLine(const QString& text, int pointSize)
{
    auto* line = new QLabel(this);
    line->setTextFormat(Qt::PlainText);
    line->setText(text);
    line->setWordWrap(true);
    QFont font = line->font();
    font.setPointSize(pointSize);
    line->setFont(font);
    rightColumn->insertWidget(rightColumn->count() - 1, line);
}

void ToastBoxWidget::SetFontPixelSize(int size)
{
    QFont font = textLabel->font();
    font.setPixelSize(size);
    textLabel->setFont(font);
}

namespace {

struct ToastKind
{
    const char* icon;
    const char* text;
    const char* edge;
};

const ToastKind kToastKinds[] = {
    {":/message/sign-success", QT_TRANSLATE_NOOP("ToastBox", "FBX file has been imported"), "green"},
    {":/message/sign-warn", QT_TRANSLATE_NOOP("ToastBox", "Failed to import FBX file"), "yellow"},
    {":/message/sign-prompt", QT_TRANSLATE_NOOP("ToastBox", "Failed to import FBX file"), "blue"},
};

} // namespace

ToastBox::ToastBox(QWidget* parent, int kind) : PopupBox(parent), content(new ToastBoxWidget)
{
    content->setObjectName(QStringLiteral("ToastBoxContentWidget"));
    content->setContentsMargins(0, 0, 0, 0);
    if (d->content)
        d->content->deleteLater();
    SetContentWidget(content);
    HideCheckBox();
    SetAutoVanish(2000);
    if (kind >= 0 && kind < int(std::size(kToastKinds))) {
        const ToastKind& k = kToastKinds[kind];
        SetIcon(QPixmap(QLatin1String(k.icon)), 0);
        SetText(tr(k.text), 14, false);
        setProperty("Edge", QLatin1String(k.edge));
    }
}

void ToastBox::SetText(const QString& text, int pixelSize, bool wordWrap)
{
    content->SetText(text, pixelSize, wordWrap);
}
void ToastBox::SetIcon(const QPixmap& pixmap, int sizeKind)
{
    content->SetIcon(pixmap, sizeKind);
}
void ToastBox::AddLine(const QString& text, int pointSize)
{
    content->AddLine(text, pointSize);
}
void ToastBox::SetFontPixelSize(int size)
{
    content->SetFontPixelSize(size);
}

GuideBoxWidget::GuideBoxWidget(QWidget* parent)
    : QFrame(parent), iconLabel(new QLabel(this)), textLabel(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(20);
    layout->setMargin(10);
    iconLabel->setPixmap(QPixmap(QStringLiteral(":/message/sign-mouse-left")));
    iconLabel->setScaledContents(true);
    iconLabel->setMaximumSize(30, 30);
    textLabel->setText(tr("Click to to play game."));
    layout->addWidget(iconLabel);
    layout->addWidget(textLabel);
}

void GuideBoxWidget::SetIcon(const QPixmap& pixmap)
{
    iconLabel->setPixmap(pixmap);
}
void GuideBoxWidget::SetText(const QString& text)
{
    textLabel->setText(text);
}
void GuideBoxWidget::SetIconSize(const QSize& size)
{
    iconLabel->setFixedSize(size);
}

GuideBox::GuideBox(QWidget* parent) : PopupBox(parent), content(new GuideBoxWidget)
{
    content->setObjectName(QStringLiteral("GuideBoxContentWidget"));
    SetContentWidget(content);
    setFixedSize(280, 140);
    SetDirection(4);
}

void GuideBox::SetIcon(const QPixmap& pixmap)
{
    content->SetIcon(pixmap);
}
void GuideBox::SetText(const QString& text)
{
    content->SetText(text);
}
void GuideBox::SetIconSize(const QSize& size)
{
    content->SetIconSize(size);
}

void GuideBox::PreparationBeforeShowing()
{
    PopupBox::PreparationBeforeShowing();
    const QPoint at = pos() + QPoint(QRandomGenerator::global()->bounded(200, 900),
                                     QRandomGenerator::global()->bounded(200, 900));
    SetPosAnimation(at, at);
}

struct PopupBoxGroup::Private
{
    int maxCount = 0;
    int spacing = 20;
    ShowSettings settings;
    QList<QPointer<PopupBox>> pendingBoxes;
    QList<QPointer<PopupBox>> boxes;
    QParallelAnimationGroup* groupAnim = nullptr;
    QList<QAbstractAnimation*> groupAnims;
    // Each animation's owner before the group took it: a box's animation group goes back to it.
    QHash<QAbstractAnimation*, QPointer<QObject>> homes;

    void ReleaseAnimations()
    {
        for (QAbstractAnimation* animation : groupAnims) {
            groupAnim->removeAnimation(animation);
            QObject* home = homes.value(animation);
            if (home)
                animation->setParent(home);
            else
                delete animation;
        }
        groupAnims.clear();
        homes.clear();
    }
};

PopupBoxGroup::PopupBoxGroup(const QRect& area, int maxCount, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    d->maxCount = maxCount;
    d->settings.alignment = {};
    d->settings.direction = 1;
    d->settings.targetRect = area;
    d->groupAnim = new QParallelAnimationGroup(this);
    connect(d->groupAnim, &QAbstractAnimation::finished, this, &PopupBoxGroup::OnAnimationFinished);
}

PopupBoxGroup::~PopupBoxGroup()
{
    // The boxes' own animation groups belong to the boxes: hand them back before groupAnim goes.
    d->groupAnim->stop();
    d->ReleaseAnimations();
}

void PopupBoxGroup::SetDirection(int direction)
{
    d->settings.direction = direction;
}
void PopupBoxGroup::SetAlignment(Qt::Alignment alignment)
{
    d->settings.alignment = alignment;
}
void PopupBoxGroup::SetArea(const QRect& area)
{
    d->settings.targetRect = area;
}
void PopupBoxGroup::SetMaxCount(int count)
{
    d->maxCount = count;
}
int PopupBoxGroup::MaxCount() const
{
    return d->maxCount;
}
int PopupBoxGroup::Direction() const
{
    return d->settings.direction;
}
Qt::Alignment PopupBoxGroup::Alignment() const
{
    return d->settings.alignment;
}
bool PopupBoxGroup::IsEmpty() const
{
    return d->pendingBoxes.isEmpty();
}
PopupBox* PopupBoxGroup::First() const
{
    return d->pendingBoxes.isEmpty() ? nullptr : d->pendingBoxes.first().data();
}
PopupBox* PopupBoxGroup::TakeFirst()
{
    return d->pendingBoxes.isEmpty() ? nullptr : d->pendingBoxes.takeFirst().data();
}
void PopupBoxGroup::Clear()
{
    d->pendingBoxes.clear();
}

bool PopupBoxGroup::AddPopupBox(PopupBox* box)
{
    if (!box || d->boxes.contains(box))
        return false;
    d->boxes.append(box);
    d->pendingBoxes.append(box);
    box->SetGroup(this);
    box->SetTargetRect(d->settings.targetRect);
    box->SetAlignment(d->settings.alignment);
    box->SetDirection(d->settings.direction);
    return true;
}

void PopupBoxGroup::AddAnimation(QAbstractAnimation* animation)
{
    if (d->groupAnim->indexOfAnimation(animation) >= 0)
        return;
    d->homes.insert(animation, animation->parent());
    d->groupAnim->addAnimation(animation);
    d->groupAnims.append(animation);
}

void PopupBoxGroup::ShiftBox(PopupBox* box, const QPoint& by)
{
    box->d->shiftAnim->setStartValue(box->pos());
    box->d->shiftAnim->setEndValue(box->pos() + by);
    if (box->d->animGroup->indexOfAnimation(box->d->shiftAnim) < 0)
        box->d->animGroup->addAnimation(box->d->shiftAnim);
    AddAnimation(box->d->animGroup);
}

void PopupBoxGroup::PopupBoxShown(PopupBox* box)
{
    d->boxes.removeAll(nullptr);
    if (d->boxes.size() > d->maxCount) {
        PopupBox* oldest = d->boxes.takeFirst();
        oldest->SlipAway();
    }
    const int direction = d->settings.direction;
    const int offset = (direction == 0 || direction == 1 ? box->width() : box->height()) + d->spacing;
    for (const QPointer<PopupBox>& older : d->boxes) {
        if (older == box)
            break;
        older->RemoveAllAnimations();
        ShiftBox(older, Shift(direction, offset));
    }
    AddAnimation(box->d->animGroup);
    d->groupAnim->start();
    box->show();
}

void PopupBoxGroup::PopupBoxVanishing(PopupBox* box)
{
    AddAnimation(box->d->animGroup);
    const int at = d->boxes.lastIndexOf(box);
    if (at < 0)
        return;
    if (at == 0) {
        d->boxes.removeAt(0);
        return;
    }
    static const int opposite[] = {1, 0, 3, 2};
    const int direction = d->settings.direction;
    const int back = direction >= 0 && direction < 4 ? opposite[direction] : direction;
    const int amount = (direction == 0 || direction == 1 ? box->width() : box->height()) + d->spacing;
    for (int i = at - 1; i >= 0; --i) {
        PopupBox* older = d->boxes.at(i);
        if (!older)
            continue;
        ShiftBox(older, Shift(back, amount));
    }
    d->boxes.removeAt(at);
    d->groupAnim->start();
}

void PopupBoxGroup::OnAnimationFinished()
{
    for (const QPointer<PopupBox>& box : d->pendingBoxes) {
        if (box)
            box->RemoveAllAnimations();
    }
    d->ReleaseAnimations();
    d->pendingBoxes.clear();
}
