#pragma once

// The colour field: a tool button that shows a colour as a rounded swatch (or as its icon) and
// opens the colour dialog when clicked. Every pick in the dialog applies at once; Cancel puts the
// colour back. The mixed look stands for a selection whose colours differ.

#include <QColor>
#include <QToolButton>

class ColorButtonPrivate;

class ColorButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ color WRITE setColor NOTIFY ColorChanged)

public:
    explicit ColorButton(QWidget* parent = nullptr);
    ~ColorButton() override;

    QColor color() const;
    void setColor(const QColor& color);
    bool filling() const;
    void setFilling(bool filling);
    bool useStandardDialog() const;
    void setUseStandardDialog(bool use);
    bool isMixed() const;
    // Callers repaint the button themselves after changing it.
    void setMixed(bool mixed);

signals:
    void ColorChanged(QColor color);
    void FillingChanged(bool filling);

protected slots:
    virtual void PickColor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    ColorButtonPrivate* d;
};
