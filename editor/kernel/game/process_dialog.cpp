#include "kernel/game/process_dialog.h"

#include "kernel/game/process_common.h"
#include "signal_hub.h"

// The floating confirmation bar and the modal alert and module item dialogs are not part of the
// editor yet. Until they are, the kernel gets the answer of a question nobody answered: a
// confirmation bar counts as shown, a modal question as declined, a modal notice as closed.

QJsonObject process_dialog_confirm(const QJsonObject& req)
{
    return AnswerOk(true);
}

QJsonObject process_dialog_cancel(const QJsonObject& req)
{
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
