#include "widgets/dialogs/about_dialog.h"

#include "ini_manager.h"

#include "Logic/GameVersionDefine.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

class AboutDialogForm
{
public:
    explicit AboutDialogForm(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName("AboutDialog");
        dialog->resize(336, 140);
        gridLayout = new QGridLayout(dialog);
        gridLayout->setObjectName("gridLayout");
        logoLabel = label(dialog, "logoLabel", QString());
        logoLabel->setPixmap(QPixmap(":/image/logo"));
        logoLabel->setAlignment(Qt::AlignCenter);
        titleLabel = label(dialog, "titlelabel",
                           "<p><span style=\"font-size:12pt; font-weight:600;\">" +
                               AboutDialog::tr("Quarrin Editor") + "</span></p>");
        titleLabel->setTextFormat(Qt::RichText);
        editorLabel = label(dialog, "editorLabel", AboutDialog::tr("Editor Version:"));
        editorVersionLabel = label(dialog, "editorVersionLabel", "0.0.0.000");
        engineLabel = label(dialog, "engineLabel", AboutDialog::tr("Engine Version:"));
        engineVersionLabel = label(dialog, "engineVersionLabel", "0.0.0.000");
        verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        aboutQtButton = new QPushButton(AboutDialog::tr("About Qt"), dialog);
        aboutQtButton->setObjectName("aboutQtButton");
        okButton = new QPushButton(AboutDialog::tr("OK"), dialog);
        okButton->setObjectName("ok_button");

        gridLayout->addWidget(logoLabel, 0, 0, 4, 1);
        gridLayout->addWidget(titleLabel, 0, 2, 2, 2);
        gridLayout->addWidget(editorLabel, 2, 2, 1, 1);
        gridLayout->addWidget(editorVersionLabel, 2, 3, 1, 1);
        gridLayout->addWidget(engineLabel, 3, 2, 1, 1);
        gridLayout->addWidget(engineVersionLabel, 3, 3, 1, 1);
        gridLayout->addItem(verticalSpacer, 4, 2, 1, 3);
        gridLayout->addItem(horizontalSpacer, 2, 4, 1, 1);
        gridLayout->addWidget(aboutQtButton, 5, 0, 1, 2);
        gridLayout->addWidget(okButton, 5, 4, 1, 1);
        gridLayout->setColumnStretch(0, 1);
        gridLayout->setColumnStretch(3, 2);
        dialog->setWindowTitle("Dialog");
        QObject::connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);
    }

    QGridLayout* gridLayout;
    QSpacerItem* verticalSpacer;
    QSpacerItem* horizontalSpacer;
    QLabel* logoLabel;
    QLabel* titleLabel;
    QLabel* editorLabel;
    QLabel* editorVersionLabel;
    QLabel* engineLabel;
    QLabel* engineVersionLabel;
    QPushButton* aboutQtButton;
    QPushButton* okButton;

private:
    // Every label shows its text as given; only the title is marked up.
    static QLabel* label(QDialog* dialog, const char* name, const QString& text)
    {
        auto* label = new QLabel(dialog);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return label;
    }
};

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      form(new AboutDialogForm(this))
{
    setWindowTitle(tr("About"));
    form->editorVersionLabel->setText(
        IniManager::GetInst()->GetString("mapwright", "version", QString(), true));
    form->engineVersionLabel->setText(QString::number(QUARRIN::EngineVersionSetting::getEngineVersion()));
    connect(form->aboutQtButton, &QAbstractButton::clicked, qApp, &QApplication::aboutQt);
}

AboutDialog::~AboutDialog()
{
    delete form;
}
