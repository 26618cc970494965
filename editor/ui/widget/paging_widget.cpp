#include "ui/widget/paging_widget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>

namespace {

QLabel* PageLabel(const QString& text, QWidget* parent)
{
    QLabel* label = new QLabel(text, parent);
    label->setProperty("page", "true");
    return label;
}

} // namespace

PagingWidget::PagingWidget(int blockSize, QWidget* parent) : QWidget(parent)
{
    QHBoxLayout* layout = new QHBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    prev_ = PageLabel(tr("Prev"), this);
    next_ = PageLabel(tr("Next"), this);
    leftGap_ = new QLabel(QStringLiteral(".."), this);
    rightGap_ = new QLabel(QStringLiteral(".."), this);
    for (QWidget*& group : groups_)
        group = new QWidget(this);
    goto_ = new QLineEdit(this);
    goto_->setFixedWidth(60);
    layout->addWidget(prev_);
    layout->addWidget(groups_[0]);
    layout->addWidget(leftGap_);
    layout->addWidget(groups_[1]);
    layout->addWidget(rightGap_);
    layout->addWidget(groups_[2]);
    layout->addWidget(next_);
    layout->addSpacing(30);
    layout->addWidget(new QLabel(tr("Goto"), this));
    layout->addWidget(goto_);

    blockSize_ = std::max(blockSize, 3);
    if (blockSize_ % 2 == 0)
        ++blockSize_;
    for (QObject* watched :
         {static_cast<QObject*>(goto_), static_cast<QObject*>(next_), static_cast<QObject*>(prev_)})
        watched->installEventFilter(this);

    for (QWidget* group : groups_) {
        QHBoxLayout* row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
    }
    for (int i = 0; i < 3 * blockSize_; ++i) {
        QWidget* group = groups_[i / blockSize_];
        QLabel* label = PageLabel(QString::number(i + 1), group);
        label->installEventFilter(this);
        pageLabels_.append(label);
        group->layout()->addWidget(label);
    }
    setMaxPage(1);
}

void PagingWidget::setMaxPage(int count)
{
    count = std::max(count, 1);
    if (count == maxPage_)
        return;
    maxPage_ = count;
    currentPage_ = 1;
    updatePageLabels();
}

void PagingWidget::setCurrentPage(int page, bool emitSignal)
{
    page = std::min(std::max(page, 1), maxPage_);
    if (page == currentPage_)
        return;
    currentPage_ = page;
    updatePageLabels();
    if (emitSignal)
        emit signalCurrentPageChanged(page);
}

void PagingWidget::updatePageLabels()
{
    const int b = blockSize_;
    const int m = maxPage_;
    const int c = currentPage_;
    leftGap_->hide();
    rightGap_->hide();
    groups_[1]->setVisible(b < m);
    groups_[2]->setVisible(2 * b < m);

    auto mark = [c](QLabel* label, int page) {
        label->setProperty("currentPage", page == c ? "true" : "false");
        label->style()->unpolish(label);
        label->style()->polish(label);
    };
    if (m <= 3 * b) {
        for (int i = 0; i < pageLabels_.size(); ++i) {
            QLabel* label = pageLabels_[i];
            label->setText(QString::number(i + 1));
            label->setVisible(i < m);
            mark(label, i + 1);
        }
        return;
    }

    int start = 0;
    if (c <= b + b / 2 + 1) {
        start = b + 1;
        rightGap_->show();
    } else if (c >= m - b - b / 2) {
        start = m - 2 * b + 1;
        leftGap_->show();
    } else {
        start = c - b / 2;
        leftGap_->show();
        rightGap_->show();
    }
    const int firsts[3] = {1, start, m - b + 1};
    for (int i = 0; i < pageLabels_.size(); ++i) {
        const int page = firsts[i / b] + i % b;
        QLabel* label = pageLabels_[i];
        label->setText(QString::number(page));
        mark(label, page);
        label->show();
    }
}

bool PagingWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        int target = 0;
        if (watched == prev_)
            target = currentPage_ - 1;
        else if (watched == next_)
            target = currentPage_ + 1;
        else if (QLabel* label = qobject_cast<QLabel*>(watched); label && pageLabels_.contains(label))
            target = label->text().toInt();
        if (target > 0) {
            setCurrentPage(target, true);
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && watched == goto_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            setCurrentPage(goto_->text().toInt(), true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
