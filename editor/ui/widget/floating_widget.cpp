#include "ui/widget/floating_widget.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>

namespace {
FloatingWidget* g_floating = nullptr;
}

FloatingWidget* FloatingWidget::Instance(QWidget* parent)
{
    if (!g_floating)
        g_floating = new FloatingWidget(parent);
    return g_floating;
}

FloatingWidget::FloatingWidget(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    hide();
    trueBtn_ = new QPushButton(tr("OK"), this);
    trueBtn_->setObjectName(QStringLiteral("floating_widget_trueBtn"));
    trueBtn_->setMinimumHeight(40);
    falseBtn_ = new QPushButton(tr("Cancel"), this);
    falseBtn_->setObjectName(QStringLiteral("floating_widget_falseBtn"));
    falseBtn_->setMinimumHeight(40);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(trueBtn_);
    layout->addWidget(falseBtn_);
}

void FloatingWidget::Ask(Callback ok, Callback cancel)
{
    FloatingWidget* bar = Instance();
    bar->SetOkCallback(ok);
    bar->SetCancelCallback(cancel);
    bar->show();
}

void FloatingWidget::SetOkCallback(Callback callback)
{
    trueCallback_ = callback;
    trueBtn_->disconnect(SIGNAL(clicked(bool)));
    connect(trueBtn_, &QPushButton::clicked, this, &FloatingWidget::BtnTrue);
}

void FloatingWidget::SetCancelCallback(Callback callback)
{
    falseCallback_ = callback;
    falseBtn_->disconnect(SIGNAL(clicked(bool)));
    connect(falseBtn_, &QPushButton::clicked, this, &FloatingWidget::BtnFalse);
}

void FloatingWidget::BtnTrue()
{
    if (trueCallback_)
        trueCallback_();
    close();
}

void FloatingWidget::BtnFalse()
{
    if (falseCallback_)
        falseCallback_();
    close();
}

QPoint FloatingWidget::KeepInsideParent(QPoint p) const
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return p;
    const QPoint origin = parent->mapToGlobal(QPoint(0, 0));
    const int wp = parent->width(), hp = parent->height();
    if (p.x() <= origin.x())
        p.setX(origin.x());
    if (p.x() >= origin.x() + wp - width())
        p.setX(origin.x() + wp - width());
    if (p.y() <= origin.y())
        p.setY(origin.y());
    if (p.y() >= origin.y() + hp - height())
        p.setY(origin.y() + hp - height());
    if (width() >= wp || height() >= hp)
        p = QPoint(0, 0);
    return p;
}

void FloatingWidget::DragTo(const QPoint& global)
{
    targetPos_ = KeepInsideParent(global - dragOffset_);
    move(targetPos_);
}

void FloatingWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragOffset_ = event->globalPos() - pos();
}

void FloatingWidget::mouseReleaseEvent(QMouseEvent* event)
{
    DragTo(event->globalPos());
}

void FloatingWidget::mouseMoveEvent(QMouseEvent* event)
{
    DragTo(event->globalPos());
}

void FloatingWidget::closeEvent(QCloseEvent* event)
{
    trueBtn_->disconnect(SIGNAL(clicked(bool)));
    falseBtn_->disconnect(SIGNAL(clicked(bool)));
    QDialog::closeEvent(event);
}

void FloatingWidget::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QWidget* parent = parentWidget()) {
        const QPoint origin = parent->mapToGlobal(QPoint(0, 0));
        targetPos_ = KeepInsideParent(QPoint(origin.x() + parent->width() / 2 - width() / 2,
                                             origin.y() + parent->height() / 2 - height() / 2));
        move(targetPos_);
    }
}
