#include "kernel/game/process_tree.h"

#include "kernel/game/process_common.h"
#include "module.h"
#include "signal_hub.h"
#include "vtree.h"

#include <string>

namespace {

// The mirrored tree a notification names, or null when this editor does not mirror it.
ValueTree* MirroredTree(const QJsonObject& req)
{
    return TreeSet::GetInst().GetTree(req["id"].toString().toStdString());
}

std::string Text(const QJsonValue& value)
{
    return value.toString().toStdString();
}

} // namespace

QJsonObject process_item_new(const QJsonObject& req)
{
    LOG_PROCESS_ERROR_RET(req["module"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["item"].isString(), AnswerOk(false));
    Module* module = ModuleMgr::GetInst().GetModule(Text(req["module"]));
    LOG_PROCESS_ERROR_RET(module, AnswerOk(false));
    LOG_PROCESS_ERROR_RET(module->AddItem(req["item"].toString().toStdString()), AnswerOk(false));
    return AnswerOk(true);
}

QJsonObject process_item_del(const QJsonObject& req)
{
    LOG_PROCESS_ERROR_RET(req["module"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["item"].isString(), AnswerOk(false));
    Module* module = ModuleMgr::GetInst().GetModule(Text(req["module"]));
    LOG_PROCESS_ERROR_RET(module, AnswerOk(false));
    LOG_PROCESS_ERROR_RET(module->DelItem(req["item"].toString().toStdString()), AnswerOk(false));
    return AnswerOk(true);
}

QJsonObject process_property_ctor(const QJsonObject& req)
{
    LOG_PROCESS_ERROR_RET(req["id"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["path"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["index"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["val"].isObject(), AnswerOk(false));
    ValueTree* tree = MirroredTree(req);
    if (!tree)
        return AnswerOk(true);
    LOG_PROCESS_ERROR_TEXT_RET(
        tree->RespondCtor(Text(req["path"]), Text(req["index"]), req["val"].toObject()),
        "tree->RespondCtor( req[\"path\"].toString().toStdString(), "
        "req[\"index\"].toString().toStdString(), req[\"val\"].toObject() )",
        AnswerOk(false));
    return AnswerOk(true);
}

QJsonObject process_property_assign(const QJsonObject& req)
{
    LOG_PROCESS_ERROR_RET(req["id"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["path"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["index"].isString() || req["index"].isDouble(), AnswerOk(false));
    // A numeric index is an array position; the tree addresses every child by its key text.
    std::string index;
    if (req["index"].isDouble()) {
        const int i = TruncateToInt(req["index"].toDouble());
        LOG_PROCESS_ERROR_RET(i > 0, AnswerOk(false));
        index = std::to_string(i);
    } else {
        index = Text(req["index"]);
    }
    ValueTree* tree = MirroredTree(req);
    if (!tree)
        return AnswerOk(true);
    LOG_PROCESS_ERROR_TEXT_RET(
        tree->RespondAssign(Text(req["path"]), index, req["val"]),
        "tree->RespondAssign( req[\"path\"].toString().toStdString(), index, req[\"val\"] )",
        AnswerOk(false));
    return AnswerOk(true);
}

QJsonObject process_array_insert(const QJsonObject& req)
{
    LOG_PROCESS_ERROR_RET(req["id"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["path"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["index"].isDouble(), AnswerOk(false));
    ValueTree* tree = MirroredTree(req);
    if (!tree)
        return AnswerOk(true);
    LOG_PROCESS_ERROR_TEXT_RET(
        tree->RespondInsert(Text(req["path"]), TruncateToInt(req["index"].toDouble()), req["val"]),
        "tree->RespondInsert( req[\"path\"].toString().toStdString(), req[\"index\"].toDouble(), "
        "req[\"val\"] )",
        AnswerOk(false));
    return AnswerOk(true);
}

QJsonObject process_array_remove(const QJsonObject& req)
{
    LOG_PROCESS_ERROR_RET(req["id"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["path"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["index"].isDouble(), AnswerOk(false));
    ValueTree* tree = MirroredTree(req);
    if (!tree)
        return AnswerOk(true);
    LOG_PROCESS_ERROR_TEXT_RET(tree->RespondRemove(Text(req["path"]), TruncateToInt(req["index"].toDouble())),
                               "tree->RespondRemove( req[\"path\"].toString().toStdString(), "
                               "req[\"index\"].toDouble() )",
                               AnswerOk(false));
    return AnswerOk(true);
}

QJsonObject process_array_move(const QJsonObject& req)
{
    LOG_PROCESS_ERROR_RET(req["id"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["path"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["from"].isDouble(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["to"].isDouble(), AnswerOk(false));
    ValueTree* tree = MirroredTree(req);
    if (!tree)
        return AnswerOk(true);
    LOG_PROCESS_ERROR_TEXT_RET(tree->RespondMove(Text(req["path"]), TruncateToInt(req["from"].toDouble()),
                                                 TruncateToInt(req["to"].toDouble())),
                               "tree->RespondMove( req[\"path\"].toString().toStdString(), "
                               "req[\"from\"].toDouble(), req[\"to\"].toDouble() )",
                               AnswerOk(false));
    return AnswerOk(true);
}

QJsonObject process_attr_changed(const QJsonObject& req)
{
    LOG_PROCESS_ERROR_RET(req["id"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["path"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["index"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["key"].isString(), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(req["value"].isString(), AnswerOk(false));
    ValueTree* tree = MirroredTree(req);
    if (!tree)
        return AnswerOk(true);
    LOG_PROCESS_ERROR_TEXT_RET(
        tree->RespondAttrChanged(Text(req["path"]), Text(req["index"]), Text(req["key"]), Text(req["value"])),
        "tree->RespondAttrChanged( req[\"path\"].toString().toStdString(), "
        "req[\"index\"].toString().toStdString(), req[\"key\"].toString().toStdString(), "
        "req[\"value\"].toString().toStdString() )",
        AnswerOk(false));
    return AnswerOk(true);
}

QJsonObject process_modify_flag(const QJsonObject& req)
{
    LOG_PROCESS_ERROR_RET(req["modified"].isBool(), AnswerOk(false));
    // The flag is reported before the optional item is looked at, whatever becomes of that.
    emit Signal::GetInst()->onModifyFlagChanged(req["modified"].toBool(), std::string());
    if (!req["module"].isString())
        return AnswerOk(true);
    LOG_PROCESS_ERROR_RET(req["item"].isString(), AnswerOk(false));
    Module* module = ModuleMgr::GetInst().GetModule(Text(req["module"]));
    LOG_PROCESS_ERROR_RET(module, AnswerOk(false));
    Item* item = module->GetItem(Text(req["item"]));
    LOG_PROCESS_ERROR_RET(item, AnswerOk(false));
    LOG_PROCESS_ERROR_RET(item->ResetProperties(), AnswerOk(false));
    return AnswerOk(true);
}
