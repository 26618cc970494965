#include "kernel/game/process_blue_print.h"

#include "kernel/game/process_common.h"
#include "utils.h"

// The trigger editor's pages do not exist yet: a parameter change has no page to reach, which is
// what the kernel expects when no trigger page is open.

QJsonObject process_function_param_change(const QJsonObject& req)
{
    return AnswerOk(true);
}

QJsonObject process_custom_trigger_param_change(const QJsonObject& req)
{
    return AnswerOk(true);
}

QJsonObject process_function_param_name_change(const QJsonObject& req)
{
    return AnswerOk(true);
}

QJsonObject process_custom_trigger_param_name_change(const QJsonObject& req)
{
    return process_function_param_name_change(req);
}

QJsonObject process_copy_blue_function_script(const QJsonObject& req)
{
    const QString name = CopyTriggerScript(req["fileName"].toString());
    return QJsonObject{{"ok", !name.isEmpty()}, {"fileName", name}};
}

QJsonObject process_get_is_server_blue(const QJsonObject& req)
{
    // The trigger editor window has not been created, so no server trigger page is in front.
    return QJsonObject{{"is_server", false}};
}
