#include "kernel/game/proto_tree.h"

#include "kernel/game/meta.h"
#include "kernel/game/proto.h"
#include "utils/log_process.h"
#include "vnode.h"

bool request_tree_create(const std::string& type, const QJsonValue& val, std::string& id)
{
    return proto::Fetch(PROTO_SITE, id, "VALUE", "TREE_CREATE", type, val);
}

bool request_tree_delete(const std::string& id)
{
    return proto::Call(PROTO_SITE, "VALUE", "TREE_DELETE", id);
}

bool request_tree_sync(const std::string& id, ValueNode*& root)
{
    QJsonObject obj;
    if (!proto::Fetch(PROTO_SITE, obj, "VALUE", "TREE_SYNC", id))
        return false;
    const auto itType = obj.constFind(QStringLiteral("__OBJ_TYPE"));
    LOG_PROCESS_ERROR(itType != obj.end());
    LOG_PROCESS_ERROR(itType->isString());
    const std::string type = itType->toString().toStdString();
    meta* meta = get_meta(type);
    LOG_PROCESS_ERROR(meta);
    LOG_PROCESS_ERROR(meta->specifier == TYPE_SPECIFIER_STRUCT);
    ValueNode* node = ValueNode::CreateNode(type, obj, meta->value, 0, nullptr, &meta->v.struct_->attrs);
    LOG_PROCESS_ERROR(node);
    root = node;
    return true;
}

void request_scene_reset()
{
    ProtoSend(proto::FullEnvelope("SCENE", "SCENE_RESET"));
}
