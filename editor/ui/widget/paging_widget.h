#pragma once

// A compact page switcher for lists fetched page by page: "Prev", up to three groups of clickable
// page numbers with ".." gaps between them, "Next", and a "Goto" field. It keeps the page count
// and the current page and says when the user picks another page; it fetches nothing itself.

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;

class PagingWidget : public QWidget
{
    Q_OBJECT

public:
    // The block size (page labels per group) is made odd and at least 3.
    explicit PagingWidget(int blockSize = 3, QWidget* parent = nullptr);

    // A new count (at least 1) makes page 1 current, without the signal.
    void setMaxPage(int count);
    // Moves to the page (clamped to the count); emits the signal when asked and the page changed.
    void setCurrentPage(int page, bool emitSignal = false);
    int getCurrentPage() const { return currentPage_; }
    int getMaxPage() const { return maxPage_; }
    int getBlockSize() const { return blockSize_; }

signals:
    void signalCurrentPageChanged(int page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updatePageLabels();

    int blockSize_ = 3;
    int maxPage_ = 0;
    int currentPage_ = 1;
    QList<QLabel*> pageLabels_;
    QLabel* prev_ = nullptr;
    QLabel* next_ = nullptr;
    QLabel* leftGap_ = nullptr;
    QLabel* rightGap_ = nullptr;
    QWidget* groups_[3] = {};
    QLineEdit* goto_ = nullptr;
};
