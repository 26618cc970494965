#include "kernel/game/proto_map.h"

#include "kernel/game/proto.h"

namespace {

// The whole answer object of a short request.
bool WholeAnswer(const proto::Site& site, const QJsonObject& envelope, QJsonObject& out)
{
    proto::Answer answer(site, envelope);
    if (!answer.Object())
        return false;
    out = answer.Resp();
    return true;
}

} // namespace

bool request_get_region(QJsonObject& out)
{
    proto::Answer answer(PROTO_SITE, proto::ShortEnvelope("finish_region", proto::Params()));
    if (!answer.Object() || !answer.Check(!answer.Resp().isEmpty(), "!resp.isEmpty()"))
        return false;
    out = answer.Resp();
    return true;
}

bool request_set_scene_position()
{
    return proto::ShortNotice("set_scene_position");
}

bool request_delete_entity_data(const QString& text)
{
    return proto::ShortNotice("delete_entity_data", text);
}

bool request_get_item_cfg(QString& type, QString& cfg)
{
    QJsonObject resp;
    if (!WholeAnswer(PROTO_SITE,
                     QJsonObject{{QStringLiteral("type"), QStringLiteral("request_get_item_cfg")}}, resp))
        return false;
    const QJsonValue path = resp.value(QStringLiteral("cfg"));
    if (path.isString()) {
        cfg = path.toString();
        type = resp.value(QStringLiteral("type")).toString();
    }
    return true;
}

bool request_change_map(const std::string& text)
{
    return proto::ShortNotice("change_map", text);
}

bool request_set_map_camera(const QJsonObject& camera)
{
    return proto::ShortNotice("request_set_map_camera", camera);
}

bool request_get_map_camera(QJsonObject& out)
{
    return WholeAnswer(PROTO_SITE, proto::ShortEnvelope("request_get_map_camera", proto::Params()), out);
}

bool request_set_map_pos(const QString& key, const QJsonObject& pos)
{
    return proto::ShortNotice("request_set_map_pos", key, pos);
}

bool request_get_map_pos(const QString& key, QJsonObject& out)
{
    return WholeAnswer(PROTO_SITE, proto::ShortEnvelope("request_get_map_pos", proto::Params(key)), out);
}

bool request_save_map_pos()
{
    return proto::ShortNotice("request_save_map_pos");
}

bool request_clear_map_mca(const std::string& text)
{
    return proto::ShortNotice("request_clear_map_mca", text);
}

bool request_add_block_list()
{
    return proto::ShortNotice("request_add_block_list");
}

bool request_add_region()
{
    return proto::ShortNotice("request_add_region");
}

bool request_replace_focus(const std::string& module, const std::string& item)
{
    return proto::ShortNotice("request_replace_focus", module, item);
}
