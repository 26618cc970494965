#include "kernel/game/proto_module.h"

#include "kernel/game/proto.h"
#include "string_pool.h"

bool request_module_list(std::vector<std::string>& list)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("MODULE", "MODULE_LIST"));
    return answer.Ok() && answer.ReadList(list);
}

bool request_item_list(const std::string& module, std::vector<std::string>& list)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("MODULE", "ITEM_LIST", proto::Params(module)));
    return answer.Ok() && answer.ReadList(list);
}

bool request_item_prop(const std::string& module, const std::string& item, prop_map& props)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("MODULE", "ITEM_PROP", proto::Params(module, item)));
    if (!answer.Ok())
        return false;
    const QJsonValue data = answer.Data();
    if (!answer.Check(data.isObject(), "resp[\"data\"].isObject()"))
        return false;
    const QJsonObject members = data.toObject();
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (!answer.Check(it.value().isString(), "it.value().isString()"))
            return false;
        props[InternString(it.key().toUtf8().constData())] =
            InternString(it.value().toString().toUtf8().constData());
    }
    return true;
}

bool request_item_data(const std::string& module, const std::string& item, std::string& id)
{
    return proto::Fetch(PROTO_SITE, id, "MODULE", "ITEM_DATA", module, item);
}

bool request_item_new(const std::string& module, std::string& item, const QJsonValue& value)
{
    return proto::Fetch(PROTO_SITE, item, "MODULE", "ITEM_NEW", module, item, value);
}

bool request_item_copy(const std::string& module, const std::string& item, std::string& new_item)
{
    return proto::Fetch(PROTO_SITE, new_item, "MODULE", "ITEM_COPY", module, item, new_item);
}

bool request_item_del(const std::string& module, const std::string& item)
{
    return proto::Call(PROTO_SITE, "MODULE", "ITEM_DEL", module, item);
}

bool request_storage_create_folder()
{
    return proto::Notice("MODULE", "STORAGE_CREATE_FOLDER");
}

bool request_storage_tier_changed(const int& position, const QString& target, const QJsonArray& paths)
{
    return proto::Notice("MODULE", "STORAGE_TIER_CHANGED", position, target, paths);
}

// These two send the path list itself as "params".
bool request_storage_delete_item(const QJsonArray& paths)
{
    ProtoSend(proto::FullEnvelope("MODULE", "STORAGE_DELETE_ITEM", paths));
    return true;
}

bool request_storage_repetition_item(const QJsonArray& paths)
{
    ProtoSend(proto::FullEnvelope("MODULE", "STORAGE_REPETITION_ITEM", paths));
    return true;
}
