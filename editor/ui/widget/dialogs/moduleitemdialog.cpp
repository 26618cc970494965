#include "ui/widget/dialogs/moduleitemdialog.h"

#include "kernel/game/proto_module.h"
#include "lang/lang.h"
#include "module.h"
#include "utils.h"
#include "utils/log_process.h"
#include "widgets/components/line_edit.h"
#include "widgets/dialogs/creation_dialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRegExpValidator>

namespace {

constexpr int kMaxIdLength = 40;

QString Red(const QString& text)
{
    return QStringLiteral("<font color='red'>%1</font>").arg(text);
}

} // namespace

class ModuleItemDialogPrivate
{
public:
    explicit ModuleItemDialogPrivate(ModuleItemDialog* q, const QString& module) : q(q), moduleName(module) {}

    void validateId(const QString& text);
    // Whether the module (or, for skills, the skill system) already holds the id; false after
    // logging when the module is unknown.
    bool IdTaken(const QString& text, bool& known);

    ModuleItemDialog* q;
    Module* module = nullptr;
    QString moduleName;
    QGridLayout* idGrid = nullptr;
    QLineEdit* nameEdit = nullptr;
    QLineEdit* idEdit = nullptr;
    QLabel* errorLabel = nullptr;
    QLabel* counterLabel = nullptr;
    std::unique_ptr<QRegExpValidator> validator;
};

bool ModuleItemDialogPrivate::IdTaken(const QString& text, bool& known)
{
    if (!module)
        module = ModuleMgr::GetInst().GetModule(moduleName.toStdString());
    known = module != nullptr;
    if (!known) {
        utils::LogProcessError("module", __LINE__, __PRETTY_FUNCTION__, __FILE__);
        return false;
    }
    const std::string id = text.toStdString();
    if (module->HasItem(id))
        return true;
    if (moduleName != QLatin1String("skill"))
        return false;
    Module* skills = ModuleMgr::GetInst().GetModule("skill_system");
    return skills && skills->HasItem(id);
}

void ModuleItemDialogPrivate::validateId(const QString& text)
{
    const int n = text.length();
    const QString counter = QStringLiteral("%1/%2").arg(n).arg(kMaxIdLength);
    QString refusal;
    bool refused = n == 0 || n > kMaxIdLength;
    if (n == 0) {
        refusal = Red(ModuleItemDialog::tr("ID cannot be empty, please re-enter."));
    } else if (!refused) {
        const int form = IsValidFileName(text);
        refused = form == 0 || form == 1;
        if (form == 0)
            refusal = Red(ModuleItemDialog::tr("The name cannot contain the following characters: ") +
                          QStringLiteral(R"(\ / : * ? " < > | { } [ ])"));
        else if (form == 1)
            refusal = Red(ModuleItemDialog::tr("Due to system limitation, ID cannot be %1.").arg(text));
    }
    if (refused) {
        counterLabel->setText(Red(counter));
        errorLabel->setText(refusal);
        q->setAcceptEnabled(false);
        return;
    }
    counterLabel->setText(counter);
    bool known = false;
    const bool taken = IdTaken(text, known);
    if (!known)
        return;
    errorLabel->setText(taken ? Red(ModuleItemDialog::tr("The ID already exists, please re-enter."))
                              : QString());
    q->setAcceptEnabled(!taken);
}

ModuleItemDialog::ModuleItemDialog(const QString& module, const QString& title, QWidget* parent)
    : FormDialog(title, parent), d(std::make_unique<ModuleItemDialogPrivate>(this, module))
{
    d->nameEdit = new QLineEdit(this);
    addRow(tr("name"), d->nameEdit);

    d->idEdit = new QLineEdit(this);
    d->errorLabel = new QLabel(this);
    d->errorLabel->setTextFormat(Qt::RichText);
    d->errorLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    d->counterLabel = new QLabel(QStringLiteral("0/%1").arg(kMaxIdLength), this);
    d->counterLabel->setContentsMargins(0, 0, 15, 0);
    d->idGrid = new QGridLayout();
    d->idGrid->setContentsMargins(0, 0, 0, 0);
    d->idGrid->addWidget(d->idEdit, 0, 0, 1, 2);
    d->idGrid->addWidget(d->errorLabel, 1, 0);
    d->idGrid->addWidget(d->counterLabel, 1, 1);
    const QString idLabel = module == QLatin1String("layout") ? tr("name") : tr("id");
    addRow(idLabel + tr("(Can't be changed after created)"), d->idGrid);

    setWrapRows(true);
    setVerticalSpacing(20);
    resize(360, 269);
    connect(d->idEdit, &QLineEdit::textChanged, this, [this](const QString& text) { d->validateId(text); });
    setItemId(CreateUuid());
}

ModuleItemDialog::~ModuleItemDialog() = default;

QString ModuleItemDialog::itemName() const
{
    return d->nameEdit ? d->nameEdit->text() : QString();
}

QString ModuleItemDialog::itemId() const
{
    return d->idEdit->text();
}

QString ModuleItemDialog::module() const
{
    return d->moduleName;
}

void ModuleItemDialog::setModule(const QString& module)
{
    if (module.compare(d->moduleName, Qt::CaseInsensitive) != 0)
        d->moduleName = module;
}

QRegExp ModuleItemDialog::idValidator() const
{
    return d->validator ? d->validator->regExp() : QRegExp();
}

void ModuleItemDialog::setIdValidator(const QRegExp& rx)
{
    // Nothing in the editor restricts ids by pattern yet; a caller that does gets its validator
    // on the id edit.
    if (!d->validator) {
        d->validator = std::make_unique<QRegExpValidator>(rx);
        d->idEdit->setValidator(d->validator.get());
    } else {
        d->validator->setRegExp(rx);
    }
}

void ModuleItemDialog::hideName()
{
    if (!d->nameEdit)
        return;
    removeRow(d->nameEdit);
    resize(360, 120);
    d->nameEdit = nullptr;
}

void ModuleItemDialog::setItemName(const QString& name)
{
    if (!d->nameEdit || d->nameEdit->text().toLower() == name.toLower())
        return;
    d->nameEdit->setText(name);
    emit itemNameChanged(name);
}

void ModuleItemDialog::setItemId(const QString& id)
{
    if (d->idEdit->text().toLower() == id.toLower())
        return;
    d->idEdit->setText(id);
    emit itemIdChanged(id);
}

QString ModuleItemDialog::createModuelItem(const QString& module, const QString& text, const QString& id,
                                           const QString& title, QWidget* parent)
{
    const QMap<QString, QString> kinds{{QStringLiteral("block"), tr("block")}};
    CreationDialog dialog(parent);
    dialog.setWindowTitle(tr("Create %1 Component").arg(kinds.value(module)));
    dialog.setWrapRows(true);
    dialog.createEdit(CreationDialog::kName)->setFocus();
    dialog.createEdit(CreationDialog::kId);
    dialog.setLabelText(CreationDialog::kName, QCoreApplication::translate("CreationDialog", "Name:"));
    dialog.setLabelText(CreationDialog::kId,
                        QCoreApplication::translate("CreationDialog", "Id(Can't be changed after created):"));
    dialog.setEditText(CreationDialog::kId, id);
    dialog.resize(376, 198);
    if (auto* idEdit = qobject_cast<LineEdit*>(dialog.edit(CreationDialog::kId))) {
        connect(idEdit, &QLineEdit::textChanged, idEdit,
                [idEdit](const QString& typed) { idEdit->CheckName(typed, QStringLiteral("id")); });
        connect(idEdit, &LineEdit::ShowErrorTip, &dialog,
                [&dialog](bool shown) { dialog.setAcceptEnabled(!shown); });
    }
    if (dialog.exec() != QDialog::Accepted)
        return QString();

    const QString itemId = dialog.editText(CreationDialog::kId).trimmed();
    QString name = dialog.editText(CreationDialog::kName);
    if (name.isEmpty())
        name = itemId;
    const QString key = module + QLatin1Char('_') + itemId;
    set_text(key, name);
    std::string created = itemId.toStdString();
    if (!request_item_new(module.toStdString(), created,
                          QJsonObject{{"name", QJsonObject{{"value", key}}}})) {
        utils::LogProcessError("request_item_new(module.toStdString(), id_1, obj)", __LINE__,
                               __PRETTY_FUNCTION__, __FILE__);
        return QString();
    }
    return itemId;
}
