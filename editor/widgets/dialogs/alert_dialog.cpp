#include "widgets/dialogs/alert_dialog.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>

class AlertDialogPrivate
{
public:
    AlertDialogPrivate(AlertDialog* q, int kind) : q(q), kind(kind) {}

    void buildLayout();
    void setText(const QString& text);
    QPushButton* makeButton(QDialogButtonBox* box, int bit);

    AlertDialog* q;
    QVBoxLayout* mainLayout = nullptr;
    QHBoxLayout* contentLayout = nullptr;
    QHBoxLayout* buttonLayout = nullptr;
    QLabel* iconLabel = nullptr;
    QLabel* textLabel = nullptr;
    int kind;
    int result = 0;
};

namespace {

QMap<int, QString>& ButtonTexts()
{
    static QMap<int, QString> texts;
    return texts;
}

const char* const kKindIcons[] = {
    ":/message/sign-success", ":/message/sign-warn", ":/message/sign-error",
    ":/message/sign-prompt",  ":/message/sign-ask",
};

} // namespace

void AlertDialogPrivate::buildLayout()
{
    mainLayout = new QVBoxLayout(q);
    mainLayout->setSpacing(0);
    mainLayout->setMargin(0);
    contentLayout = new QHBoxLayout;
    contentLayout->setSpacing(24);
    contentLayout->setContentsMargins(24, 24, 16, 0);
    mainLayout->addLayout(contentLayout, 0);
    mainLayout->addStretch();
    buttonLayout = new QHBoxLayout;
    buttonLayout->addStretch();
    buttonLayout->setContentsMargins(16, 12, 16, 12);
    mainLayout->addLayout(buttonLayout, 0);
    iconLabel = new QLabel(q);
    contentLayout->addWidget(iconLabel, 0, Qt::AlignTop);
    textLabel = new QLabel(q);
    textLabel->setWordWrap(true);
    contentLayout->addWidget(textLabel, 0);
    contentLayout->addStretch();
}

void AlertDialogPrivate::setText(const QString& text)
{
    // Alert texts carry server messages and file names: they are shown as written, never as markup.
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setText(text);
    const QFontMetrics metrics(q->font());
    const int width = qMin(256, metrics.boundingRect(text).width());
    const int height = textLabel->heightForWidth(width - 2 * contentLayout->margin());
    textLabel->setMinimumSize(width, height);
}

QPushButton* AlertDialogPrivate::makeButton(QDialogButtonBox* box, int bit)
{
    QPushButton* button = nullptr;
    switch (bit) {
    case AlertDialog::Ok:
        button = box->addButton(QDialogButtonBox::Ok);
        button->setText(AlertDialog::tr("Ok"));
        break;
    case AlertDialog::Yes:
        button = box->addButton(QDialogButtonBox::Yes);
        button->setText(AlertDialog::tr("Yes"));
        button->setShortcut(QKeySequence(Qt::Key_Y));
        break;
    case AlertDialog::No:
        button = box->addButton(QDialogButtonBox::No);
        button->setText(AlertDialog::tr("No"));
        button->setShortcut(QKeySequence(Qt::Key_N));
        break;
    case AlertDialog::Cancel:
        button = box->addButton(QDialogButtonBox::Cancel);
        button->setText(AlertDialog::tr("Cancel"));
        break;
    default:
        return nullptr;
    }
    const QString replacement = ButtonTexts().value(bit);
    if (!replacement.isEmpty()) {
        button->setObjectName(QStringLiteral("defaultButton"));
        button->setText(replacement);
    }
    return button;
}

AlertDialog::AlertDialog(int kind, int, QWidget* parent, Qt::WindowFlags flags)
    : FramelessDialog(parent, flags), d(std::make_unique<AlertDialogPrivate>(this, kind))
{
    d->buildLayout();
}

AlertDialog::~AlertDialog() = default;

int AlertDialog::Success(QWidget* parent, const QString& title, const QString& text, int buttons,
                         Qt::WindowFlags flags)
{
    return Show(SuccessKind, parent, title, text, buttons, flags, 0);
}

int AlertDialog::Warning(QWidget* parent, const QString& title, const QString& text, int buttons,
                         Qt::WindowFlags flags, int defaultButton)
{
    return Show(WarningKind, parent, title, text, buttons, flags, defaultButton);
}

int AlertDialog::Error(QWidget* parent, const QString& title, const QString& text, int buttons,
                       Qt::WindowFlags flags)
{
    return Show(ErrorKind, parent, title, text, buttons, flags, 0);
}

int AlertDialog::Prompt(QWidget* parent, const QString& title, const QString& text, int buttons,
                        Qt::WindowFlags flags)
{
    return Show(PromptKind, parent, title, text, buttons, flags, 0);
}

int AlertDialog::Ask(QWidget* parent, const QString& title, const QString& text, int buttons,
                     Qt::WindowFlags flags)
{
    return Show(AskKind, parent, title, text, buttons, flags, 0);
}

int AlertDialog::Show(int kind, QWidget* parent, const QString& title, const QString& text, int buttons,
                      Qt::WindowFlags flags, int defaultButton)
{
    AlertDialog dialog(kind, buttons, parent, flags);
    AlertDialogPrivate* d = dialog.d.get();
    d->setText(text);
    dialog.setWindowTitle(title);
    if (kind >= 0 && kind < int(std::size(kKindIcons)))
        d->iconLabel->setPixmap(QPixmap(QLatin1String(kKindIcons[kind])));
    auto* box = new QDialogButtonBox(Qt::Horizontal);
    for (int bit = Ok; bit <= Cancel; bit <<= 1) {
        if (!(buttons & bit))
            continue;
        QPushButton* button = d->makeButton(box, bit);
        if (bit == defaultButton)
            button->setObjectName(QStringLiteral("defaultButton"));
        connect(button, &QAbstractButton::clicked, &dialog, [d, bit] {
            d->result = bit;
            d->q->hide();
        });
    }
    box->setParent(&dialog);
    d->buttonLayout->addWidget(box, 0);
    dialog.exec();
    ButtonTexts().clear();
    return d->result;
}

void AlertDialog::SetButtonText(int button, const QString& text)
{
    ButtonTexts().insert(button, text);
}

void AlertDialog::closeEvent(QCloseEvent* event)
{
    d->result = Closed;
    QDialog::closeEvent(event);
}
