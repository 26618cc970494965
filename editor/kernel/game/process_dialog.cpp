#include "kernel/game/process_dialog.h"

#include "kernel/game/process_common.h"
#include "kernel/game/proto.h"
#include "signal_hub.h"
#include "ui/widget/floating_widget.h"

// The modal alert and module item dialogs are not part of the editor yet. Until they are, the
// kernel gets the answer of a question nobody answered: a modal question counts as declined, a
// modal notice as closed.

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
    return AnswerOk(false);
}

QJsonObject process_request_item_error(const QJsonObject& req)
{
    return AnswerOk(true);
}

QJsonObject process_pop_enable_ai_dialog(const QJsonObject& req)
{
    return AnswerOk(false);
}
