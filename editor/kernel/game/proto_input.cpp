#include "kernel/game/proto_input.h"

#include "kernel/game/proto.h"
#include "utils/log_process.h"
#include "vnode.h"
#include "vtree.h"

bool request_active_node(ValueNode* node)
{
    LOG_PROCESS_ERROR(node);
    ValueTree* tree = node->Tree();
    LOG_PROCESS_ERROR(tree);
    return proto::Call(PROTO_SITE, "GAME", "ACTIVE_NODE", tree->Id(), node->Path());
}

bool request_inactive_node()
{
    return proto::BareNotice("GAME", "INACTIVE_NODE");
}

bool request_switch_editor(const std::string& editor)
{
    return proto::Notice("GAME", "OP", "SWITCH_EDITOR", editor);
}

bool request_on_actor_modify(const std::string& file)
{
    return proto::ShortNotice("on_actor_modify", file);
}

bool request_key_event(const std::string& action, int key)
{
    return proto::Notice("SCENE", "KEY_EVENT", action, key);
}

bool request_mouse_event(const std::string& action, int x, int y, int button)
{
    return proto::Notice("SCENE", "MOUSE_EVENT", action, x, y, button);
}

bool request_mouse_wheel(int steps)
{
    return proto::Notice("SCENE", "MOUSE_WHEEL", steps);
}

bool request_lost_focus()
{
    return proto::BareNotice("SCENE", "LOST_FOCUS");
}

bool request_camera_focus()
{
    return proto::BareNotice("CAMERA", "FOCUS");
}

bool request_editor_modified(bool& modified)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("GAME", "MODIFIED", proto::Params()));
    return answer.Object() && answer.ReadData(modified);
}

bool request_check_item(const std::string& module, const std::string& item, bool& in_use)
{
    return proto::Fetch(PROTO_SITE, in_use, "SCENE", "CHECK_ITEM_IN_USE", module, item);
}

void request_unbind_receptor()
{
    proto::BareNotice("SCENE", "UNBIND_RECEPTOR");
}

void request_plugin_on_event(const std::string& id, const std::string& event, const QJsonArray& args)
{
    proto::Notice("PLUGIN", "ON_EVENT", id, event, args);
}

void request_log_operation(bool on)
{
    proto::Notice("GAME", "LOG_OPERATION", on);
}

void request_part_name(QString& key_or_name)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("SCENE", "btskey2name", proto::Params(key_or_name)));
    if (answer.Object())
        key_or_name = answer.Resp().value(QStringLiteral("name")).toString();
}
