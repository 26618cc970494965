#include "widgets/dialogs/expand_text_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QTextEdit>

ExpandTextDialog::ExpandTextDialog(QString* text, QWidget* parent, int maxLength)
    : FramelessDialog(parent), edit(new QTextEdit(this)), boundText(text), maxLength(maxLength)
{
    setWindowTitle(tr("text edit"));
    edit->setObjectName(QStringLiteral("ExpandTextEdit"));
    // A text from a file or a server is edited as written, never rendered as markup.
    edit->setAcceptRichText(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(edit, 0, 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok_button"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, 1, 0, Qt::AlignRight);
    setMinimumSize(640, 420);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::PlaceholderText, Qt::white);
    edit->setPalette(palette);
    connect(edit, &QTextEdit::textChanged, this, &ExpandTextDialog::onTextChanged);
    if (boundText->isEmpty()) {
        edit->setPlaceholderText(tr("Please enter text"));
    } else {
        edit->setPlainText(*boundText);
        edit->moveCursor(QTextCursor::End);
    }
    resize(360, 180);
}

ExpandTextDialog::~ExpandTextDialog() = default;

void ExpandTextDialog::accept()
{
    *boundText = edit->toPlainText();
    FramelessDialog::accept();
}

void ExpandTextDialog::onTextChanged()
{
    const QString text = edit->toPlainText();
    if (text.isEmpty())
        edit->setPlaceholderText(tr("Please enter text"));
    if (maxLength > 0 && text.size() > maxLength) {
        edit->setPlainText(text.left(maxLength));
        edit->moveCursor(QTextCursor::End);
    }
}
