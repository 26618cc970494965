#include "kernel/game/process_editor_state.h"

#include "kernel/game/process_common.h"
#include "module.h"
#include "signal_hub.h"
#include "vnode.h"
#include "vtree.h"

#include <QJsonArray>
#include <QRectF>
#include <QStringList>

QJsonObject process_update_req_count(const QJsonObject& req)
{
    emit Signal::GetInst()->updateReqCount(req["fin"].toBool(), req["rmn"].toInt(), req["tot"].toInt());
    return AnswerOk(true);
}

QJsonObject process_open_progress_window(const QJsonObject& req)
{
    // The request progress window is not part of the editor yet; there is nothing to show.
    return AnswerOk(true);
}

QJsonObject process_onglpc(const QJsonObject& req)
{
    emit Signal::GetInst()->onGameLoadProgressChanged(req["info"].toString(),
                                                      TruncateToInt(req["progress"].toDouble()));
    return AnswerOk(true);
}

QJsonObject process_set_selectbtn_state(const QJsonObject& req)
{
    emit Signal::GetInst()->setSelectBtnState(req["mode"].toString());
    return AnswerOk(true);
}

QJsonObject process_set_movebtn_state(const QJsonObject& req)
{
    emit Signal::GetInst()->setMoveBtnState(req["mode"].toString());
    return AnswerOk(true);
}

QJsonObject process_set_replacebtn_state(const QJsonObject& req)
{
    emit Signal::GetInst()->setReplaceBtnState(req["mode"].toString());
    return AnswerOk(true);
}

QJsonObject process_set_fillbtn_state(const QJsonObject& req)
{
    emit Signal::GetInst()->setFillBtnState(req["mode"].toString());
    return AnswerOk(true);
}

QJsonObject process_set_deletebtn_state(const QJsonObject& req)
{
    emit Signal::GetInst()->setDeleteBtnState(req["mode"].toString());
    return AnswerOk(true);
}

QJsonObject process_show_msg_to_qt(const QJsonObject& req)
{
    emit Signal::GetInst()->showMsg(req["code"].toString());
    return AnswerOk(true);
}

QJsonObject process_inform_qt_logging_status(const QJsonObject& req)
{
    // The kernel also sends the access token; the editor keeps its own and ignores this copy.
    emit Signal::GetInst()->loggingStatus(req["status"].toBool(), req["nickName"].toString());
    return AnswerOk(true);
}

QJsonObject process_forced_to_logout(const QJsonObject& req)
{
    emit Signal::GetInst()->forcedToLogout();
    return AnswerOk(true);
}

QJsonObject send_entity_id(const QJsonObject& req)
{
    const std::string id = req["id"].toString().toStdString();
    Module* m = ModuleMgr::GetInst().GetModule("map");
    LOG_PROCESS_ERROR_RET(m, AnswerOk(false));
    Item* i = m->GetItem(req["name"].toString().toStdString());
    LOG_PROCESS_ERROR_RET(i, AnswerOk(false));
    ValueNode* v = i->GetVal();
    LOG_PROCESS_ERROR_RET(v, AnswerOk(false));
    // An entry without an id simply matches nothing; a map without an entity list has nothing to
    // focus, and the kernel is told.
    ValueNode* entitys = v->Child("entitys");
    LOG_PROCESS_ERROR_RET(entitys, AnswerOk(false));
    for (ValueNode* entry : *entitys) {
        ValueNode* entry_id = entry->Child("id");
        std::string text;
        if (entry_id && entry_id->Get(text) && text == id) {
            emit Signal::GetInst()->onFocusValueNode(entry);
            break;
        }
    }
    return AnswerOk(true);
}

QJsonObject process_on_focus_clear(const QJsonObject& req)
{
    emit Signal::GetInst()->onFocusClear();
    return AnswerOk(true);
}

QJsonObject process_on_click_block(const QJsonObject& req)
{
    // Keys the kernel left out stay out of the block object.
    QJsonObject block;
    if (req.contains("cfg"))
        block["cfg"] = req["cfg"];
    QJsonObject value{{"block", block}};
    if (req.contains("pos"))
        value["pos"] = req["pos"];
    // The tree set has logged why no tree could be made; there is then nothing to focus, and the
    // kernel is told.
    ValueNode* root = TreeSet::GetInst().Create("BlockObj", value);
    LOG_PROCESS_ERROR_RET(root, AnswerOk(false));
    emit Signal::GetInst()->onFocusValueNode(root);
    return AnswerOk(true);
}

QJsonObject process_show_module_dock_item(const QJsonObject& req)
{
    const QString module = req["module"].toString();
    emit Signal::GetInst()->showModuleDockCreatorTab(module);
    emit Signal::GetInst()->pOpenTriggerAction(module, req["id"].toString().toStdString());
    return AnswerOk(true);
}

QJsonObject process_sync_camera_pos(const QJsonObject& req)
{
    emit Signal::GetInst()->syncCameraPos(req["pos"].toObject());
    return AnswerOk(true);
}

QJsonObject process_birth_position(const QJsonObject& req)
{
    emit Signal::GetInst()->setBirthPos(req);
    return AnswerOk(true);
}

QJsonObject process_clear_wheel_value(const QJsonObject& req)
{
    emit Signal::GetInst()->singnalsClearWheelValue();
    return AnswerOk(true);
}

QJsonObject process_sync_widget_rect(const QJsonObject& req)
{
    const QJsonObject pos = req["pos"].toObject();
    const QJsonObject size = req["size"].toObject();
    const QRectF rect(pos["x"].toDouble(), pos["y"].toDouble(), size["x"].toDouble(), size["y"].toDouble());
    emit Signal::GetInst()->syncUIWidgetRect(req["id"].toString().toStdString(), rect);
    return AnswerOk(true);
}

QJsonObject process_add_widgets(const QJsonObject& req)
{
    QStringList list;
    for (const QJsonValue& id : req["id_list"].toArray())
        list.append(id.toString());
    emit Signal::GetInst()->addUIWidgets(list);
    return AnswerOk(true);
}

QJsonObject process_can_undo_redo(const QJsonObject& req)
{
    emit Signal::GetInst()->onCanUndoRedo(req["can_undo"].toBool(), req["can_redo"].toBool());
    return AnswerOk(true);
}

QJsonObject process_change_gizmo_action(const QJsonObject& req)
{
    emit Signal::GetInst()->changeGizmoAction(req["currentType"].toString(), req["supported"].toBool());
    return AnswerOk(true);
}

QJsonObject process_sound_end_2d(const QJsonObject& req)
{
    emit Signal::GetInst()->onSoundEnd2D(req["id"].toInt());
    return AnswerOk(true);
}

QJsonObject process_open_menu(const QJsonObject& req)
{
    emit Signal::GetInst()->openMenu(req["focus_class"].toString());
    return AnswerOk(true);
}

QJsonObject process_function_effect_refresh(const QJsonObject& req)
{
    emit Signal::GetInst()->effectRefresh(req["path"].toString());
    return AnswerOk(true);
}

QJsonObject process_get_repote_ret(const QJsonObject& req)
{
    // The block replacement window is not part of the editor yet; there is nothing to run.
    return AnswerOk(true);
}
