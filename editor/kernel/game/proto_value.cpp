#include "kernel/game/proto_value.h"

namespace {

// Requests whose answer need not carry "ok" still must not pass for done when the kernel says it
// refused them.
bool NotRefused(const proto::Answer& answer)
{
    const QJsonValue ok = answer.Resp().value(QStringLiteral("ok"));
    return answer.Check(!ok.isBool() || ok.toBool(), "resp[\"ok\"].toBool()");
}

} // namespace

bool request_value(const std::string& type, QJsonValue& value)
{
    QJsonObject data;
    if (!proto::Fetch(PROTO_SITE, data, "VALUE", "VALUE", type))
        return false;
    value = data;
    return true;
}

bool request_node_copy(const std::string& id, const std::string& path, const std::string& index,
                       QJsonValue& ret)
{
    proto::Answer answer(PROTO_SITE,
                         proto::FullEnvelope("VALUE", "NODE_COPY", proto::Params(id, path, index)));
    if (!answer.Ok())
        return false;
    ret = answer.Data();
    if (ret.isUndefined())
        ret = QJsonValue();
    return true;
}

bool request_op_assign(const std::string& id, const std::string& path, const std::string& index,
                       const QJsonValue& val)
{
    return proto::Call(PROTO_SITE, "VALUE", "OP_ASSIGN", id, path, index, val);
}

bool request_op_modify_params(const std::string& id, const std::string& path, const std::string& index,
                              const QJsonValue& val)
{
    proto::Answer answer(PROTO_SITE,
                         proto::FullEnvelope("VALUE", "OP_CTOR", proto::Params(id, path, index, val)));
    return answer.Object() && NotRefused(answer);
}

bool request_op_insert(const std::string& id, const std::string& path, int index, const char* type,
                       const QJsonValue& val)
{
    // The kernel takes a missing position as "at the end"; it never sees -1 or 0.
    const QJsonValue position = index >= 1 ? QJsonValue(index) : QJsonValue(QJsonValue::Null);
    return proto::Call(PROTO_SITE, "VALUE", "OP_INSERT", id, path, position, type, val);
}

bool request_op_remove(const std::string& id, const std::string& path, int index)
{
    return proto::Call(PROTO_SITE, "VALUE", "OP_REMOVE", id, path, index);
}

bool request_op_move(const std::string& id, const std::string& path, int from, int to)
{
    return proto::Call(PROTO_SITE, "VALUE", "OP_MOVE", id, path, from, to);
}

bool request_node_attr(const std::string& id, const std::string& path, const std::string& index,
                       const std::string& key, std::string& val)
{
    return proto::Fetch(PROTO_SITE, val, "VALUE", "NODE_ATTR", id, path, index, key);
}

bool request_node_attrs(const std::string& id, const std::string& path, const std::string& index,
                        attr_map& attrs)
{
    proto::Answer answer(PROTO_SITE,
                         proto::FullEnvelope("VALUE", "NODE_ATTRS", proto::Params(id, path, index)));
    return answer.Ok() && answer.ReadMap(attrs, false);
}

bool request_node_set_attr(const std::string& id, const std::string& path, const std::string& index,
                           const std::string& key, const std::string& val)
{
    return proto::Call(PROTO_SITE, "VALUE", "NODE_SET_ATTR", id, path, index, key, val);
}

bool request_start_record()
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("VALUE", "START_RECORD"));
    return answer.Received() && NotRefused(answer);
}

bool request_stop_record()
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("VALUE", "STOP_RECORD"));
    return answer.Received() && NotRefused(answer);
}
