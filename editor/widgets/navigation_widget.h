#pragma once

// A page switcher: a wrapping row of checkable icon buttons above the pages, and a small tool bar
// under them with the current page's own tool widgets.

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

class FlowLayout;
class QAbstractButton;
class QAction;
class QButtonGroup;
class QStackedLayout;
class QToolBar;
class QVBoxLayout;

// A page of the navigation widget: its content, an overlay kept centred over it, and the tool
// widgets shown while it is current.
class NavigationPage : public QWidget
{
public:
    NavigationPage();
    ~NavigationPage() override;

    void setContentWidget(QWidget* widget);
    QWidget* contentWidget() const;
    // Deletes the previous tool widgets; the page owns the new ones.
    void setToolWidgets(const QList<QWidget*>& widgets);
    QList<QWidget*> toolWidgets() const;
    void setOverlayWidget(QWidget* widget);
    QWidget* overlayWidget() const { return overlay; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* overlay = nullptr;
    QList<QPointer<QWidget>> tools;
};

class NavigationWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationWidget(QWidget* parent = nullptr);
    ~NavigationWidget() override;

    int addPage(NavigationPage* page);
    int addPage(const QString& text, NavigationPage* page);
    int addPage(const QIcon& icon, const QString& text, NavigationPage* page);
    int insertPage(int index, NavigationPage* page);
    int insertPage(int index, const QString& text, NavigationPage* page);
    int insertPage(int index, const QIcon& icon, const QString& text, NavigationPage* page);
    // Returns the number of buttons dropped (0 or 1).
    int removePage(NavigationPage* page);

    void setCurrentIndex(int index);
    int currentIndex() const;
    NavigationPage* currentPage() const;
    NavigationPage* pageAt(int index) const;

    // Apply to buttons created afterwards.
    void setButtonWidth(int width) { buttonWidth = width; }
    void setButtonIconSize(const QSize& size) { iconSize = size; }

    // The button of each page, in page order (for tests and the style).
    QAbstractButton* buttonAt(int index) const { return buttons.value(index); }
    QToolBar* toolBar() const { return tools; }

public slots:
    void OnButtonClicked(QAbstractButton* button);

signals:
    void CurrentIndexChanged(int index);

private:
    QAbstractButton* makeButton(const QIcon& icon, const QString& text);
    void refreshToolBar(NavigationPage* page);

    int buttonWidth = 60;
    QSize iconSize{24, 24};
    QButtonGroup* group;
    FlowLayout* buttonRow;
    QStackedLayout* stack;
    QVBoxLayout* column;
    QToolBar* tools = nullptr;
    // Buttons in page order, so the pages after an insertion or removal keep their buttons.
    QList<QAbstractButton*> buttons;
    QHash<QAbstractButton*, NavigationPage*> pages;
    QHash<QWidget*, QAction*> toolActions;
};
