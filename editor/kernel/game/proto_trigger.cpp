#include "kernel/game/proto_trigger.h"

#include "kernel/game/proto.h"

#include <QByteArray>

namespace {

QJsonArray KeyArray(const QStringList& key)
{
    return QJsonArray::fromStringList(key);
}

// The answer parsed without any check: what is there, or a null document.
QJsonDocument Unchecked(const QJsonObject& envelope)
{
    const char* text = ProtoSend(envelope);
    return text ? QJsonDocument::fromJson(QByteArray(text)) : QJsonDocument();
}

// "data" as a list (an empty object reads as an empty one).
bool DataArray(proto::Answer& answer, QJsonArray& out)
{
    if (!answer.Ok() || !answer.Check(CheckArray(answer.Data()), "CheckArray(resp[\"data\"])"))
        return false;
    out = answer.Data().toArray();
    return true;
}

} // namespace

bool request_set_run_type(const std::string& run_type)
{
    return proto::Notice("TRIGGER", "SET_RUN_TYPE", run_type);
}

bool request_get_run_type(std::string& run_type)
{
    if (const char* text = ProtoSend(proto::FullEnvelope("TRIGGER", "GET_RUN_TYPE")))
        run_type = text;
    return true;
}

bool request_search_blue_print_node(const QStringList& key, QList<QVariantHash>& results)
{
    static const char* const kTexts[] = {"module_name",  "item_id",     "trigger_set_name",
                                         "node_path",    "window_path", "file_path",
                                         "trigger_name", "action_id",   "absolute_path"};
    results.clear();
    const QJsonDocument doc =
        Unchecked(proto::FullEnvelope("TRIGGER", "SEARCH_BLUE_PRINT_NODE", proto::Params(KeyArray(key))));
    for (const QJsonValue& element : doc.array()) {
        if (!element.isObject())
            continue;
        const QJsonObject found = element.toObject();
        QVariantHash result;
        for (const char* name : kTexts)
            result.insert(QLatin1String(name), found.value(QLatin1String(name)).toString());
        result.insert(QStringLiteral("is_link"), found.value(QStringLiteral("is_link")).toBool());
        results.append(result);
    }
    return true;
}

bool request_sync_blue_print_node(const QStringList& key, const std::string& sub_path, const std::string& op,
                                  const std::string& value)
{
    return proto::Notice("TRIGGER", "SYNC_BLUE_PRINT_NODE", KeyArray(key), sub_path, op, value);
}

bool request_find_custom_trigger_define(const QStringList& key, QVariantHash& location)
{
    const QJsonDocument doc =
        Unchecked(proto::FullEnvelope("TRIGGER", "FIND_CUSTOM_TRIGGER_DEFINE", proto::Params(KeyArray(key))));
    const QJsonObject found = doc.object();
    if (!doc.isObject() || found.size() != 3)
        return true;
    for (const char* name : {"module_name", "item_id", "absolute_path"})
        location.insert(QLatin1String(name), found.value(QLatin1String(name)).toString());
    return true;
}

bool request_custom_trigger(const std::string& module_name, const std::string& item_id, std::string& name)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("TRIGGER", "Custom_Trigger",
                                                         proto::Params(module_name, item_id, name)));
    if (!answer.Ok())
        return false;
    name = answer.Data().toString().toStdString();
    return true;
}

bool request_action_copy(const std::string& trigger_type, const QJsonValue& actions)
{
    return proto::Call(PROTO_SITE, "TRIGGER", "ACTION_COPY", trigger_type, actions);
}

bool request_get_action_copy_types(QStringList& types)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("TRIGGER", "GET_COPY_TYPE", proto::Params()));
    std::vector<std::string> list;
    const bool ok = answer.Ok() && answer.ReadList(list);
    for (const std::string& type : list)
        types.append(QString::fromStdString(type));
    return ok;
}

bool request_action_count(int& count)
{
    return proto::Fetch(PROTO_SITE, count, "TRIGGER", "ACTION_COUNT");
}

bool request_action_paste(QJsonArray& nodes, const std::string& type, const QPointF& pos)
{
    proto::Answer answer(
        PROTO_SITE, proto::FullEnvelope("TRIGGER", "ACTION_PASTE", proto::Params(type, pos.x(), pos.y())));
    return DataArray(answer, nodes);
}

bool request_action_merge(const QJsonValue& nodes, QJsonValue& action_group)
{
    QJsonObject group;
    if (!proto::Fetch(PROTO_SITE, group, "TRIGGER", "ACTION_MERGE", nodes))
        return false;
    action_group = group;
    return true;
}

bool request_action_expand(const QJsonValue& groups, QJsonValue& nodes)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("TRIGGER", "ACTION_EXPAND", proto::Params(groups)));
    QJsonArray list;
    if (!DataArray(answer, list))
        return false;
    nodes = list;
    return true;
}

bool request_commodity_add_page(int page)
{
    return proto::Call(PROTO_SITE, "COMMODITY", "COMMODITY_ADD_PAGE", page);
}

bool request_commodity_copy_page(int page)
{
    return proto::Call(PROTO_SITE, "COMMODITY", "COMMODITY_COPY_PAGE", page);
}

bool request_commodity_copy_item(int page, int item)
{
    return proto::Call(PROTO_SITE, "COMMODITY", "COMMODITY_COPY_ITEM", page, item);
}
