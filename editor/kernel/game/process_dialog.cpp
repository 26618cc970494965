#include "kernel/game/process_dialog.h"

#include "kernel/game/process_common.h"
#include "kernel/game/proto.h"
#include "lang/lang.h"
#include "modal_alert.h"
#include "signal_hub.h"
#include "ui/widget/dialogs/moduleitemdialog.h"
#include "ui/widget/floating_widget.h"
#include "utils.h"
#include "widgets/dialogs/alert_dialog.h"

#include <QCoreApplication>
#include <QJsonArray>

// The alerts and the new region's dialog run modally inside the notification; the game frame that
// delivered it waits.

namespace {

// The kernel confirmation the floating bar answers: only the latest one.
int pending_dialog_id = -1;

void Respond(int choice)
{
    ProtoSend(proto::FullEnvelope("Dialog", "RESPOND", proto::Params(pending_dialog_id, choice)));
}

} // namespace

QJsonObject process_dialog_confirm(const QJsonObject& req)
{
    pending_dialog_id = req["id"].toInt();
    FloatingWidget::Ask([] { Respond(1); }, [] { Respond(0); });
    return AnswerOk(true);
}

QJsonObject process_dialog_cancel(const QJsonObject& req)
{
    FloatingWidget::Instance()->hide();
    return AnswerOk(true);
}

QJsonObject process_dialog_select(const QJsonObject& req)
{
    return QJsonObject{{"ok", true}, {"params", QJsonObject{{"option", 1}}}};
}

QJsonObject process_dialog_menu(const QJsonObject& req)
{
    emit Signal::GetInst()->openInstanceMenu();
    return AnswerOk(true);
}

QJsonObject process_dialog_intersect(const QJsonObject& req)
{
    g_modal_alert(
        AlertDialog::PromptKind, QCoreApplication::translate("AlertDialog", "Fail"),
        QCoreApplication::translate(
            "AlertDialog", "The generated result is empty, please re-select the object and try again"),
        AlertDialog::Ok);
    return AnswerOk(true);
}

QJsonObject process_up_region(const QJsonObject& req)
{
    FloatingWidget::Ask([] { emit Signal::GetInst()->sceneRegionFinish(); },
                        [] { emit Signal::GetInst()->sceneRegionUnFinish(); });
    return AnswerOk(true);
}

QJsonObject process_region_finish(const QJsonObject& req)
{
    emit Signal::GetInst()->sceneRegionFinish();
    return AnswerOk(true);
}

QJsonObject process_down_region(const QJsonObject& req)
{
    return AnswerOk(true);
}

QJsonObject process_request_new_region(const QJsonObject& req)
{
    ModuleItemDialog dialog(QStringLiteral("region"), ModuleItemDialog::tr("Create"));
    dialog.setItemId(CreateUuid());
    if (dialog.exec() != QDialog::Accepted)
        return AnswerOk(false);
    const QString name = dialog.itemName();
    const QString id = dialog.itemId();
    set_text(QStringLiteral("%1_%2").arg(QLatin1String("region"), id), name.isEmpty() ? id : name);
    if (id.isEmpty())
        return AnswerOk(false);
    return QJsonObject{{"ok", true}, {"params", QJsonArray{id}}};
}

QJsonObject process_request_item_error(const QJsonObject& req)
{
    const QString text = QStringLiteral("%1 : %2,\n %3 : %4")
                             .arg(QObject::tr("error code"))
                             .arg(req["error_code"].toInt())
                             .arg(QObject::tr("file path"), req["file_path"].toString());
    g_modal_alert(AlertDialog::WarningKind, QObject::tr("process_module_error"), text, AlertDialog::Ok);
    return AnswerOk(true);
}

QJsonObject process_pop_enable_ai_dialog(const QJsonObject& req)
{
    const int answer = g_modal_alert(
        AlertDialog::WarningKind, QObject::tr("title"),
        QObject::tr(
            "To enable this feature can significantly provide pathfinding accuracy,but it will has a great "
            "influence on performance of the game, as far as possible when necessary."),
        AlertDialog::Yes | AlertDialog::No);
    return AnswerOk(answer == AlertDialog::Yes);
}
