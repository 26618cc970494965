#include "widgets/components/line_edit.h"

#include "utils.h"
#include "widgets/components/mouse_filter.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QValidator>

#include <cmath>

namespace {
constexpr int kMaxNameLength = 40;
} // namespace

class LineEditPrivate
{
public:
    explicit LineEditPrivate(LineEdit* field) : owner(field)
    {
        // The tip floats under the field as its own window, so it is not clipped by the dialog.
        popupTip = new QLabel(nullptr);
        popupTip->setParent(field->parentWidget(), Qt::SplashScreen);
        popupTip->setObjectName("popupTip");
        popupTip->setWordWrap(true);
        popupTip->setTextFormat(Qt::PlainText);
        popupTip->hide();

        prefixLabel = new QLabel(field);
        prefixLabel->setAlignment(Qt::AlignCenter);
        prefixLabel->setTextFormat(Qt::PlainText);
        auto* layout = new QHBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(prefixLabel, 0, Qt::AlignLeft);
        field->setLayout(layout);
    }

    void setInputError(bool error)
    {
        owner->setProperty("InputError", !error);
        owner->style()->unpolish(owner);
        owner->style()->polish(owner);
    }

    void placeTip()
    {
        if (!popupTip)
            return;
        const double w = owner->width();
        const QFontMetricsF fm(popupTip->font());
        const double tw = fm.horizontalAdvance(popupTip->text());
        QSize size(int(w), owner->height());
        if (!(w > tw)) {
            // A field not laid out yet has no width: give the text one line then.
            const int lines = w > 0 ? int(std::ceil(tw / w)) : 1;
            size.setHeight(int(lines * fm.height() + fm.lineSpacing()));
        }
        popupTip->resize(size);
        moveTip();
        popupTip->show();
        owner->activateWindow();
        owner->setFocus();
    }

    void moveTip()
    {
        if (popupTip)
            popupTip->move(owner->mapToGlobal(QPoint(0, owner->height())));
    }

    void liveCheck()
    {
        if (liveCheckDisabled || !validator)
            return;
        const QString text = owner->text();
        const bool empty = text.isEmpty();
        QString copy = text;
        int position = 0;
        const bool ok = validator->validate(copy, position) != QValidator::Invalid;
        if (empty || !ok) {
            placeTip();
            owner->setProperty("InputError", false);
            owner->setText(QString());
            owner->activateWindow();
            owner->setFocus();
            emit owner->inputRejected();
        } else {
            if (popupTip)
                popupTip->hide();
            owner->setProperty("InputError", true);
        }
        owner->style()->unpolish(owner);
        owner->style()->polish(owner);
        owner->update();
        inputValid = ok;
    }

    void setPrefixMargins()
    {
        const QFontMetricsF fm(prefixLabel->font());
        owner->setTextMargins(int(fm.horizontalAdvance(prefixText)) + 4, 2, 2, 2);
    }

    LineEdit* owner;
    QString errorTipText;
    double errorTipWidth = 50.0;
    bool prefixVisible = false;
    QString prefixText;
    // The tip belongs to the dialog, which may go first.
    QPointer<QLabel> popupTip;
    QLabel* prefixLabel = nullptr;
    QValidator* validator = nullptr;
    bool inputValid = false;
    bool liveCheckDisabled = false;
};

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent), d(new LineEditPrivate(this))
{
    setWindowFlags(Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);
    setDragEnabled(true);
    if (parent)
        parent->installEventFilter(this);
}

LineEdit::~LineEdit()
{
    if (d->popupTip)
        d->popupTip->deleteLater();
    delete d;
}

void LineEdit::CheckName(const QString& text, const QString& mode)
{
    const int n = text.count();
    QString tip;
    if (n == 0)
        tip = mode == "id" ? tr("ID cannot be empty, please re-enter.")
                           : tr("Name cannot be empty, please re-enter.");
    else if (n > kMaxNameLength)
        tip = tr("Exceeded the character limit (40 characters).");
    else {
        const int valid = IsValidFileName(text);
        if (valid == 0)
            tip = tr("The name cannot contain the following characters: ") +
                  QStringLiteral(R"(\ / : * ? " < > | { } [ ])");
        else if (valid == 1)
            tip = tr("Due to system limitation, Name cannot be %1.").arg(text);
    }
    if (tip.isEmpty()) {
        hideErrorTip();
        emit ShowErrorTip(false);
        return;
    }
    setErrorTipText(tip);
    emit ShowErrorTip(true);
}

void LineEdit::setErrorTipText(const QString& text)
{
    d->errorTipText = text;
    if (d->popupTip)
        d->popupTip->setText(text);
    d->placeTip();
    d->setInputError(true);
    emit ErrorTipTextChanged(text);
}

QString LineEdit::errorTipText() const
{
    return d->errorTipText;
}

void LineEdit::hideErrorTip()
{
    if (d->popupTip)
        d->popupTip->hide();
    d->setInputError(false);
}

void LineEdit::setErrorTipWidth(double width)
{
    d->errorTipWidth = width;
    emit ErrorTipWidthChanged(width);
}

double LineEdit::errorTipWidth() const
{
    return d->errorTipWidth;
}

void LineEdit::setPrefixText(const QString& text)
{
    d->prefixText = text;
    d->prefixLabel->setText(text);
    d->setPrefixMargins();
    // One drag filter serves every later prefix text.
    if (d->prefixLabel->findChild<MouseFilter*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new MouseFilter(d->prefixLabel);
    d->prefixLabel->installEventFilter(filter);
    QLabel* label = d->prefixLabel;
    connect(filter, &MouseFilter::MouseEntryed, label, [label] { label->setCursor(Qt::SizeHorCursor); });
    connect(filter, &MouseFilter::MouseLeft, label, [label] { label->setCursor(Qt::ArrowCursor); });
    connect(filter, &MouseFilter::MouseMoveIncreased, this, &LineEdit::MouseDragIncreased);
    connect(filter, &MouseFilter::MouseMoveDecreased, this, &LineEdit::MouseDragDecreased);
}

QString LineEdit::prefixText() const
{
    return d->prefixText;
}

void LineEdit::setPrefixVisible(bool visible)
{
    d->prefixVisible = visible;
    d->prefixLabel->setVisible(visible);
    if (visible)
        d->setPrefixMargins();
    else
        setTextMargins(2, 2, 2, 2);
}

bool LineEdit::isPrefixVisible() const
{
    return d->prefixVisible;
}

void LineEdit::setInputValidator(QValidator* validator)
{
    d->validator = validator;
    connect(this, &QLineEdit::textChanged, this, &LineEdit::checkInput, Qt::UniqueConnection);
}

QValidator* LineEdit::inputValidator() const
{
    return d->validator;
}

void LineEdit::checkInput()
{
    d->liveCheck();
}

bool LineEdit::isInputValid() const
{
    return d->inputValid;
}

void LineEdit::disableInputCheck()
{
    d->liveCheckDisabled = true;
    setInputValidator(nullptr);
    if (d->popupTip)
        d->popupTip->hide();
}

QString LineEdit::colorText(const QColor& color, const QString& format)
{
    if (format == "RGBA")
        return QString("rgba(%1,%2,%3,%4)")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
            .arg(color.alpha());
    if (format == "RGB")
        return QString("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
    return color.name();
}

bool LineEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move && watched == parentWidget())
        d->moveTip();
    return QObject::eventFilter(watched, event);
}

void LineEdit::hideEvent(QHideEvent* event)
{
    if (d->popupTip)
        d->popupTip->hide();
    QLineEdit::hideEvent(event);
}
