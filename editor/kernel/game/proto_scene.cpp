#include "kernel/game/proto_scene.h"

#include "kernel/game/proto.h"

bool request_scene_operator(const QString& op)
{
    return proto::Notice("SCENE", "OPERATOR", op);
}

bool request_drag_instance_to_scene(int x, int y)
{
    return proto::Notice("SCENE", "DRAG_INSTANCE_TO_SCENE", x, y);
}

bool request_set_region_part(const QString& id)
{
    return proto::Notice("SCENE", "SET_REGION_PART", id);
}

bool request_create_folder(bool forward)
{
    return proto::Notice("SCENE", "CREATE_FOLDER", forward);
}

bool request_create_sceneui()
{
    return proto::Notice("SCENE", "CREATE_SCENEUI");
}

bool request_create_effect_part(const QString& parent)
{
    return proto::Notice("SCENE", "CREATE_EFFECT_PART", parent);
}

bool request_create_audio_node(const QString& parent)
{
    return proto::Notice("SCENE", "CREATE_AUDIO_NODE", parent);
}

bool request_create_light(const QString& text)
{
    return proto::Notice("SCENE", "CREATE_LIGHT", text);
}

bool request_add_folder(const QString& parent, bool forward)
{
    return proto::Notice("SCENE", "ADD_FOLDER", parent, forward);
}

bool request_tier_changed(const QString& target, const int& position, const QList<std::string>& ids)
{
    QJsonArray params = proto::Params(target, position);
    for (const std::string& id : ids)
        params.append(proto::Param(id));
    ProtoSend(proto::FullEnvelope("SCENE", "TIER_CHANGED", params));
    return true;
}

bool request_check_sceneui_in_receptor()
{
    proto::Answer answer(PROTO_SITE,
                         proto::FullEnvelope("SCENE", "CHECK_SCENEUI_IN_RECEPTOR", proto::Params()));
    bool results = false;
    return answer.Object() && answer.ReadMember("results", "resp[\"results\"].isBool()", results) && results;
}

bool request_add_item_child(const QString& parent, const QJsonValue& child_class)
{
    return proto::Notice("SCENE", "ADD_ITEM_CHILD", parent, child_class);
}

bool request_add_light_child(const QJsonValue& light)
{
    return proto::Notice("SCENE", "ADD_LIGHT_CHILD", light);
}

bool request_drag_effect_to_scene(int x, int y, QString& effect)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("SCENE", "DRAG_ITEM_EFFECT", proto::Params(x, y)));
    std::string text;
    if (!answer.OkIsBool() || !answer.ReadData(text))
        return false;
    effect = QString::fromStdString(text);
    return true;
}

bool request_drop_item_effect(const QString& effect, const QString& file, const QString& resource)
{
    return proto::Notice("SCENE", "DROP_ITEM_EFFECT", effect, file, resource);
}

bool request_change_edit_folder(const std::string& folder)
{
    return proto::Notice("SCENE", "CHANGE_EDIT_FOLDER", folder);
}

bool request_clear_edit_folder()
{
    return proto::Notice("SCENE", "CLEAR_EDIT_FOLDER");
}

bool request_send_property_btn_fun(bool ok)
{
    return proto::ShortNotice("Send_PropertyBtnFun", ok);
}

bool request_cut()
{
    return proto::ShortNotice("cut");
}

bool request_copy()
{
    return proto::ShortNotice("copy");
}

bool request_delete()
{
    return proto::ShortNotice("delete");
}

bool request_frame_to_chunk()
{
    return proto::ShortNotice("frame_to_chunk");
}

bool request_hotfix_lua()
{
    return proto::ShortNotice("hotfix_lua");
}

bool request_fend_set_fill_chunk(const QString& block)
{
    const QJsonObject envelope = proto::ShortEnvelope("set_fillchunk", proto::Params(block));
    // The check keeps the text the log has always shown for a missing block name.
    if (!proto::Check(PROTO_SITE, !block.isEmpty(), "blockName != NULL", __LINE__))
        return false;
    ProtoSend(envelope);
    return true;
}

bool request_editormode(const QString& text)
{
    return proto::ShortNotice("editormode", text);
}

bool request_req_replace(const QJsonObject& replacements)
{
    return proto::ShortNotice("req_replace", replacements);
}
