#include "kernel/game/proto_actor.h"

#include "kernel/game/proto.h"

#include <QByteArray>
#include <QJsonArray>

namespace {

// The standard answer check, then the whole answer: these payloads stand beside "ok" and are read
// without a type check.
bool ActorCall(proto::Answer&& answer, QJsonObject& resp)
{
    if (!answer.Ok())
        return false;
    resp = answer.Resp();
    return true;
}

template <typename... Args> QJsonObject Actor(const char* type, const Args&... args)
{
    return proto::FullEnvelope("ACTOR_EDITOR", type, proto::Params(args...));
}

} // namespace

bool request_hover_remain(const std::string& type, int x, int y, int flag, bool& locked, std::string& id)
{
    const char* text =
        ProtoSend(proto::FullEnvelope("SCENE", "HOVER_REMAIN", proto::Params(type, x, y, flag)));
    const QJsonValue result =
        QJsonDocument::fromJson(QByteArray(text ? text : "")).object().value(QStringLiteral("result"));
    if (!result.isObject())
        return false;
    const QJsonObject found = result.toObject();
    locked = found.value(QStringLiteral("isLocked")).toString() == QLatin1String("true");
    id = found.value(QStringLiteral("id")).toString().toStdString();
    return true;
}

bool request_hover_unlock(const std::string& type, int x, int y, int flag)
{
    return proto::Notice("SCENE", "HOVER_UNLOCK", type, x, y, flag);
}

bool request_play_2d_sound(const std::string& sound, int& id)
{
    QJsonObject resp;
    if (!ActorCall(
            proto::Answer(PROTO_SITE, proto::FullEnvelope("audio", "PLAY_2D_SOUND", proto::Params(sound))),
            resp))
        return false;
    id = proto::WholeNumber(resp.value(QStringLiteral("id")));
    return true;
}

bool request_pause_sound(int id)
{
    return proto::Call(PROTO_SITE, "audio", "PAUSE_SOUND", id);
}

bool request_resume_sound(int id)
{
    return proto::Call(PROTO_SITE, "audio", "RESUME_SOUND", id);
}

bool request_stop_sound(int id)
{
    return proto::Call(PROTO_SITE, "audio", "STOP_SOUND", id);
}

void request_actor_editor_activate()
{
    proto::BareNotice("actor_editor", "activate");
}

void request_actor_editor_deactivate()
{
    proto::BareNotice("actor_editor", "deactivate");
}

bool request_actor_redo()
{
    return proto::Notice("ACTOR_EDITOR", "REDO");
}

bool request_actor_undo()
{
    return proto::Notice("ACTOR_EDITOR", "UNDO");
}

bool request_create_actor(const std::string& file, const std::string& skeleton, std::string& item,
                          const bool& open)
{
    QJsonObject resp;
    if (!ActorCall(proto::Answer(PROTO_SITE, Actor("CREATE_ACTOR", file, skeleton, open)), resp))
        return false;
    item = proto::TextMember(resp, "item");
    return true;
}

bool request_load_actor(const std::string& file, std::string& item, const bool& open)
{
    QJsonObject resp;
    if (!ActorCall(proto::Answer(PROTO_SITE, Actor("LOAD_ACTOR", file, open)), resp))
        return false;
    item = proto::TextMember(resp, "item");
    return true;
}

bool request_save_actor(const std::string& item)
{
    return proto::Call(PROTO_SITE, "ACTOR_EDITOR", "SAVE_ACTOR", item);
}

bool request_get_action_by_actor(const QString& actor, QStringList& actions)
{
    QJsonObject resp;
    if (!ActorCall(proto::Answer(PROTO_SITE, Actor("GET_ACTIONS_BY_ACTOR", actor)), resp))
        return false;
    for (const QJsonValue& action : resp.value(QStringLiteral("actions")).toArray())
        actions.append(action.toString());
    return true;
}

bool request_save_actor_as(const std::string& first, const std::string& second)
{
    return proto::Call(PROTO_SITE, "ACTOR_EDITOR", "SAVE_ACTOR_AS", first, second);
}

void request_lock_actor_file(const std::string& file)
{
    proto::Notice("ACTOR_EDITOR", "LOCK_ACTOR_FILE", file);
}

void request_unlock_actor_file(const std::string& file)
{
    proto::Notice("ACTOR_EDITOR", "UNLOCK_ACTOR_FILE", file);
}

void request_modify_actor(const std::string& file)
{
    proto::Notice("ACTOR_EDITOR", "MODIFY_ACTOR", file);
}

void request_del_actor(const std::string& file)
{
    proto::Notice("ACTOR_EDITOR", "DEL_ACTOR", file);
}

void request_set_master_actor(const std::string& item)
{
    proto::Notice("actor_editor", "set_master_actor", item);
}
