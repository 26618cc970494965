#pragma once

// Small display widgets: a combo box whose closed box shows the selected form of the current icon,
// a wrapping label that ends in an ellipsis when it runs out of height, a menu entry with a larger
// icon, and a transparent overlay that tints a drop target while something is dragged over it.

#include <QComboBox>
#include <QFrame>
#include <QIcon>

#include <memory>

class ElidedLabelPrivate;
class QToolButton;

class ComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBox(QWidget* parent = nullptr);
    ~ComboBox() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ElidedLabel : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool isElided READ isElided NOTIFY elisionChanged)

public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);
    ~ElidedLabel() override;

    void setText(const QString& text);
    QString text() const;
    bool isElided() const;
    void setMaxLines(int lines);
    int maxLines() const;
    QSize minimumSizeHint() const override;

signals:
    void textChanged(QString text);
    void elisionChanged(bool elided);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<ElidedLabelPrivate> d;
};

class MenuItem : public QWidget
{
    Q_OBJECT

public:
    // parent is the menu whose style, palette and font the item copies.
    MenuItem(const QIcon& icon, const QString& text, QWidget* parent = nullptr);
    ~MenuItem() override;

    void setText(const QString& text);
    QString text() const { return itemText; }
    void setIcon(const QIcon& icon);
    QIcon icon() const { return itemIcon; }
    void setIconSize(const QSize& size);
    QSize iconSize() const;
    void setStyleSource(QWidget* source) { styleSource = source; }
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon itemIcon;
    QString itemText;
    QWidget* styleSource;
    QToolButton* toolButton;
};

class Overlay : public QWidget
{
    Q_OBJECT

public:
    explicit Overlay(QWidget* parent);
    ~Overlay() override;

    // 0 nothing, 1 the drag can be dropped (green), anything else it cannot (red).
    void setState(int state);
    int state() const { return currentState; }
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int currentState = 0;
};
