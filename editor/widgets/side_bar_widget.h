#pragma once

// A page switcher with a vertical bar of big icon buttons on the left and the page area on the
// right. The page area has three states, because its content is fetched from the web service: a
// loading animation, the pages, and a load-failure notice whose "reload" asks the owner to retry.

#include <QIcon>
#include <QWidget>

#include <memory>

class QAction;
class SideBarWidgetPrivate;

class SideBarWidget : public QWidget
{
    Q_OBJECT

public:
    enum LoadingState
    {
        Loading = 0,
        Pages = 1,
        LoadFailed = 2,
    };

    explicit SideBarWidget(QWidget* parent = nullptr);
    ~SideBarWidget() override;

    int addPage(QWidget* page, const QString& text);
    int addPage(QWidget* page, const QIcon& icon, const QString& text);
    int insertPage(int index, QWidget* page, const QString& text);
    int insertPage(int index, QWidget* page, const QIcon& icon, const QString& text);
    void removePage(int index);
    int currentPage() const;
    QWidget* page(int index) const;
    QAction* pageAction(int index) const;
    QIcon pageIcon(int index) const;
    void setPageIcon(int index, const QIcon& icon);
    int iconSize() const;
    void setIconSize(int size);
    int sideBarWidth() const;
    void setSideBarWidth(int width);
    QMargins contentsMargins() const;
    void setContentsMargins(const QMargins& margins);
    QWidget* bottomWidget() const;
    void setBottomWidget(QWidget* widget);
    QWidget* bottomBarWidget() const;
    void setBottomBarWidget(QWidget* widget, Qt::Alignment alignment = {});
    QWidget* cornerWidget() const;
    // The row always sits at the top of the page area, whichever corner is named.
    void setCornerWidget(QWidget* widget, Qt::Corner corner = Qt::TopRightCorner);
    QWidget* addLineButton(int height, const QString& objectName);
    int loadingState() const;
    void setLoadingState(int state);

    // The reload notice of the failure page, for tests and the style.
    QWidget* failureNotice() const;

public slots:
    void setCurrentPage(int page);

signals:
    void CurrentPageChanged(int page);
    void PageAdded(int index);
    void PageRemoved(int index);
    void ReloadRequest();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<SideBarWidgetPrivate> d;
};
