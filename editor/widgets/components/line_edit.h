#pragma once

// The one-line field for names typed into creation and rename dialogs. It checks a name against
// the naming rules and shows the first failed rule in a red tip under the field, colours its
// border through the "InputError" property the style sheet reads, and can show a prefix label at
// its left edge whose horizontal drags step a value up or down.

#include <QColor>
#include <QFont>
#include <QLineEdit>

class QValidator;
class LineEditPrivate;

class LineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LineEdit(QWidget* parent = nullptr);
    ~LineEdit() override;

    // mode "id" only changes the wording of the empty-name message.
    void CheckName(const QString& text, const QString& mode);

    void setErrorTipText(const QString& text);
    QString errorTipText() const;
    void hideErrorTip();

    void setErrorTipWidth(double width);
    double errorTipWidth() const;

    void setPrefixText(const QString& text);
    QString prefixText() const;
    void setPrefixVisible(bool visible);
    bool isPrefixVisible() const;

    // The validator is not owned; it drives a check on every text change.
    void setInputValidator(QValidator* validator);
    QValidator* inputValidator() const;
    bool isInputValid() const;
    void disableInputCheck();

    // "RGBA" gives rgba(r,g,b,a), "RGB" rgb(r,g,b), anything else #RRGGBB.
    static QString colorText(const QColor& color, const QString& format);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void ErrorTipTextChanged(QString text);
    void ErrorTipWidthChanged(double width);
    void PrefixVisibleChanged(bool visible);
    void PrefixTextChanged(QString text);
    void PrefixBackgroundChanged(QColor color);
    void PrefixFontChanged(QFont font);
    void MouseDragIncreased();
    void MouseDragDecreased();
    void ShowErrorTip(bool visible);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void checkInput();

    LineEditPrivate* d;
};
