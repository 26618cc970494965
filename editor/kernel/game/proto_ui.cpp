#include "kernel/game/proto_ui.h"

#include "kernel/game/proto.h"

namespace {

template <typename... Args> bool UiCall(const proto::Site& site, const char* type, const Args&... args)
{
    return proto::Answer(site, proto::FullEnvelope("UI", type, proto::Params(args...))).Ok();
}

// Requests whose only answer is that one came.
template <typename... Args> bool UiAnswered(const proto::Site& site, const char* type, const Args&... args)
{
    return proto::Answer(site, proto::FullEnvelope("UI", type, proto::Params(args...))).Received();
}

// A top-level object member read as numbers without type checks: missing ones read as 0.
double Number(const QJsonObject& resp, const char* object, const char* member)
{
    return resp.value(QLatin1String(object)).toObject().value(QLatin1String(member)).toDouble();
}

} // namespace

bool request_show_ui_root()
{
    return proto::Answer(PROTO_SITE, proto::FullEnvelope("UI", "SHOW_ROOT")).Ok();
}

bool request_hide_ui_root()
{
    return proto::Answer(PROTO_SITE, proto::FullEnvelope("UI", "HIDE_ROOT")).Ok();
}

bool request_load_layout(const std::string& layout_path, const std::string& layout_id)
{
    return UiCall(PROTO_SITE, "LOAD_LAYOUT", layout_path, layout_id);
}

bool request_get_layout_map(std::map<std::string, std::string>& layout_map)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("UI", "GET_LAYOUT_MAP", proto::Params()));
    if (!answer.Ok())
        return false;
    const QJsonObject members = answer.Data().toObject();
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (!it.value().isString())
            return false;
        layout_map.emplace(it.key().toStdString(), it.value().toString().toStdString());
    }
    return true;
}

bool request_conversion_udim(const std::string& path)
{
    return UiCall(PROTO_SITE, "CONVERSION_UDIM", path);
}

bool request_open_layout(const std::string& id)
{
    return UiCall(PROTO_SITE, "SHOW_EDITOR_LAYOUT", id);
}

bool request_update_layout_window()
{
    return UiCall(PROTO_SITE, "UPDATE_LAYOUT_WINDOW");
}

bool request_update_layout_path(const std::string& old_path, const std::string& new_path)
{
    return UiCall(PROTO_SITE, "UPDATE_LAYOUT_PATH", old_path, new_path);
}

bool request_delete_font(const std::string& font_path)
{
    return UiCall(PROTO_SITE, "DELETE_FONT", font_path);
}

bool request_add_font(const QString& font_path)
{
    return UiAnswered(PROTO_SITE, "ADD_FONT", font_path);
}

bool request_get_preset_font_count(int& count)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("UI", "GET_PRESET_FONT_COUNT", proto::Params()));
    if (!answer.Ok())
        return false;
    count = proto::WholeNumber(answer.Resp().value(QStringLiteral("count")));
    return true;
}

bool request_open_engine_deflayout(const std::string& item)
{
    return UiCall(PROTO_SITE, "SHOW_ENGINE_DEFLAYOUT", item);
}

bool request_add_window(const std::string& path, const int& index, const std::string& type,
                        const QPointF& pos)
{
    return UiCall(PROTO_SITE, "ADD_WINDOW", path, index, type, pos.x(), pos.y());
}

bool request_del_window(const QJsonValue& item_id_list)
{
    return UiCall(PROTO_SITE, "DEL_WINDOW", item_id_list);
}

bool request_copy_window(const QJsonValue& copy_list)
{
    return UiAnswered(PROTO_SITE, "COPY_WINDOW", copy_list);
}

bool request_ui_copy_count(int& count)
{
    return proto::Fetch(PROTO_SITE, count, "UI", "COPY_COUNT");
}

bool request_paste_window(const std::string& path, const int& index)
{
    return UiAnswered(PROTO_SITE, "PASTE_WINDOW", path, index);
}

bool request_move_window_tier(const std::string& target_path, const QJsonValue& path_list, const int& index)
{
    return UiCall(PROTO_SITE, "MOVE_WINDOW_TIER", target_path, path_list, index);
}

bool request_peer_move_window_tier(const std::string& target_path, const QJsonValue& path_list,
                                   const int& index)
{
    return UiAnswered(PROTO_SITE, "PEER_MOVE_WINDOW_TIER", target_path, path_list, index);
}

bool request_adaptpos(QPointF& pos)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("UI", "ADAPTPOS", proto::Params(pos.x(), pos.y())));
    if (!answer.Ok())
        return false;
    pos = QPointF(Number(answer.Resp(), "pos", "x"), Number(answer.Resp(), "pos", "y"));
    return true;
}

bool request_get_window_rect(const std::string& id, QRectF& resultRect)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("UI", "GET_WINDOW_RECT", proto::Params(id)));
    if (!answer.Ok())
        return false;
    const QJsonObject& resp = answer.Resp();
    resultRect = QRectF(Number(resp, "rect", "left"), Number(resp, "rect", "top"),
                        Number(resp, "rect", "width"), Number(resp, "rect", "height"));
    return true;
}

bool request_get_xml_content(const std::string& xml_key, QJsonObject& xml_content)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("UI", "GET_XML_CONTENT", proto::Params(xml_key)));
    return answer.Ok() && answer.ReadMember("content", "resp[\"content\"].isObject()", xml_content);
}

bool request_create_common_tree(const std::string& tree_id, const QJsonValue& paths)
{
    return proto::Notice("UI", "CREATE_COMMON_TREE", tree_id, paths);
}
