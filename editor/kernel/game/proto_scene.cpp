#include "kernel/game/proto_scene.h"

#include "kernel/game/proto.h"

namespace {

void Send(const QJsonObject& envelope)
{
    ProtoSend(envelope);
}

bool SetSceneSize(const proto::Site& site, const char* type, double size)
{
    proto::Answer answer(site, proto::ShortEnvelope(type, proto::Params("Set", size)));
    return answer.Object() && answer.Check(answer.Resp().value(QStringLiteral("value")).isDouble(),
                                           "resp[\"value\"].isDouble()");
}

} // namespace

bool request_key_event(const std::string& action, int key)
{
    Send(proto::FullEnvelope("SCENE", "KEY_EVENT", proto::Params(action, key)));
    return true;
}

bool request_mouse_event(const std::string& action, int x, int y, int button)
{
    Send(proto::FullEnvelope("SCENE", "MOUSE_EVENT", proto::Params(action, x, y, button)));
    return true;
}

bool request_mouse_wheel(int steps)
{
    Send(proto::FullEnvelope("SCENE", "MOUSE_WHEEL", proto::Params(steps)));
    return true;
}

bool request_lost_focus()
{
    Send(proto::FullEnvelope("SCENE", "LOST_FOCUS"));
    return true;
}

bool request_hover_remain(const std::string& type, int x, int y, int flag, bool& locked, std::string& id)
{
    const char* text =
        ProtoSend(proto::FullEnvelope("SCENE", "HOVER_REMAIN", proto::Params(type, x, y, flag)));
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text ? text : ""));
    const QJsonValue result = doc.object().value(QStringLiteral("result"));
    if (!doc.isObject() || !result.isObject())
        return false;
    const QJsonObject r = result.toObject();
    locked = r.value(QStringLiteral("isLocked")).toString() == QLatin1String("true");
    id = r.value(QStringLiteral("id")).toString().toStdString();
    return true;
}

bool request_hover_unlock(const std::string& type, int x, int y, int flag)
{
    Send(proto::FullEnvelope("SCENE", "HOVER_UNLOCK", proto::Params(type, x, y, flag)));
    return true;
}

bool request_set_scene_width(double width)
{
    return SetSceneSize(PROTO_SITE, "request_scene_width", width);
}

bool request_set_scene_height(double height)
{
    return SetSceneSize(PROTO_SITE, "request_scene_height", height);
}
