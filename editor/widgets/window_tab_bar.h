#pragma once

// The row of document tabs at the top of the main window, with the drawer button (top-left) that
// opens the main menu and a corner area (top-right). Tab 0 is the permanent scene tab; the others
// are documents and carry a close icon. All tabs share one content page.

#include <QIcon>
#include <QVariant>
#include <QWidget>

#include <memory>

class QMenu;
class QMenuBar;
class QPushButton;
class WindowTabBarPrivate;

class WindowTabBar : public QWidget
{
    Q_OBJECT

public:
    explicit WindowTabBar(QWidget* parent = nullptr);
    ~WindowTabBar() override;

    int addTab(const QString& text);
    int addTab(const QIcon& icon, const QString& text);
    int insertTab(int index, const QString& text);
    int insertTab(int index, const QIcon& icon, const QString& text);
    // Index 0 (the scene) and negative indices are ignored.
    void removeTab(int index);

    void setTabIcon(int index, const QIcon& icon);
    QIcon tabIcon(int index) const;
    void setTabText(int index, const QString& text);
    QString tabText(int index) const;
    void setTabToolTip(int index, const QString& tip);
    QString tabToolTip(int index) const;
    void setTabEnabled(int index, bool enabled);
    bool isTabEnabled(int index) const;
    void setTabData(int index, const QVariant& data);
    QVariant tabData(int index) const;
    int count() const;
    int currentIndex() const;

    void setDrawerMenu(QMenu* menu);
    QMenu* drawerMenu() const;
    void setDrawerIcon(const QIcon& icon, const QSize& size = QSize());
    QIcon drawerIcon() const;
    QPushButton* drawerButton() const;

    void setCornerWidget(QWidget* widget);
    QWidget* cornerWidget() const;
    void setCentralWidget(QWidget* widget);
    QWidget* centralWidget() const;
    void setMenuBar(QWidget* menuBar);
    QMenuBar* menuBar() const;
    // Width kept free at the right end of the row for the corner area.
    void setReservedWidth(int width);

public slots:
    void setCurrentTabIndex(int index);

signals:
    void currentTabChanged(int index);
    void tabClicked(int index);
    void tabCloseRequested(int index);
    void tabInserted(int index);

private:
    std::unique_ptr<WindowTabBarPrivate> d;
};
