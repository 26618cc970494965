#include "kernel/game/proto_save.h"

#include "kernel/game/proto.h"
#include "signal_hub.h"
#include "utils/log_process.h"
#include "utils/qt_art.h"

#include <cstdint>
#include <deque>
#include <utility>

namespace {

// The background save work registered for one asynchronous save. Listeners of
// onAnsyncSaveStarted keep references to these two counters, so they live for the rest of the
// process: a listener that reports late never writes into freed memory, and one save's counters
// are never reset under another's.
struct SaveCounters
{
    int progress = 0;
    int total = 0;
    bool finished = false;
};

std::deque<SaveCounters>& Saves()
{
    static std::deque<SaveCounters> saves;
    return saves;
}

bool WorkOutstanding()
{
    for (const SaveCounters& save : Saves()) {
        if (!save.finished && save.progress < save.total)
            return true;
    }
    return false;
}

// Ends one asynchronous save once its listeners have done all the work they registered.
struct AsyncSaveCompletion
{
    std::function<void(bool)> callback;
    bool succ;
    SaveCounters* counters;

    bool operator()(std::int64_t)
    {
        if (counters->progress < counters->total)
            return false;
        counters->finished = true;
        if (callback)
            callback(succ);
        emit Signal::GetInst()->onSaveFinished(succ);
        return true;
    }
};

QJsonObject GameOp(const QJsonArray& params)
{
    return proto::FullEnvelope("GAME", "OP", params);
}

// The check of the queries that hand "ok" to the caller: it must be a bool.
bool PassOk(proto::Answer& answer, bool& ok)
{
    if (!answer.OkIsBool())
        return false;
    ok = answer.Resp().value(QStringLiteral("ok")).toBool();
    return true;
}

// An ok-passing query whose payload is the object in member.
template <typename... Args>
bool QueryObject(const proto::Site& site, const char* type, const char* member, const char* check, bool& ok,
                 QJsonObject& out, const Args&... args)
{
    proto::Answer answer(site, proto::ShortEnvelope(type, proto::Params(args...)));
    if (!PassOk(answer, ok))
        return false;
    const QJsonValue value = answer.Resp().value(QString::fromUtf8(member));
    if (!answer.Check(value.isObject(), check))
        return false;
    out = value.toObject();
    return true;
}

// A query whose payload is the text in member. "ok" is not required, but an answer that carries it
// must carry true: a refusal with a text beside it is still a refusal.
template <typename... Args>
bool QueryText(const proto::Site& site, const char* type, const char* member, const char* check, QString& out,
               const Args&... args)
{
    proto::Answer answer(site, proto::ShortEnvelope(type, proto::Params(args...)));
    if (!answer.Object())
        return false;
    if (answer.Resp().contains(QStringLiteral("ok")) && !answer.Ok())
        return false;
    const QJsonValue value = answer.Resp().value(QString::fromUtf8(member));
    if (!answer.Check(value.isString(), check))
        return false;
    out = value.toString();
    return true;
}

} // namespace

bool request_save()
{
    if (!proto::Answer(PROTO_SITE, GameOp(proto::Params("SAVE"))).Ok())
        return false;
    emit Signal::GetInst()->onSaveFinished(true);
    return true;
}

bool request_async_save(std::function<void(bool succ)> callback, bool open_dialog)
{
    utils::UniTimer* timer = utils::UniTimer::GetInst();
    LOG_PROCESS_ERROR(timer);
    if (WorkOutstanding()) {
        // Told on the next tick, never inside this call: callers may start the action again.
        timer->Register(
            [callback = std::move(callback)](std::int64_t) {
                if (callback)
                    callback(false);
                return true;
            },
            0);
        return false;
    }
    SaveCounters& counters = Saves().emplace_back();
    emit Signal::GetInst()->onAnsyncSaveStarted(open_dialog, counters.progress, counters.total);
    const bool succ = proto::Answer(PROTO_SITE, GameOp(proto::Params("SAVE"))).Ok();
    timer->Register(AsyncSaveCompletion{std::move(callback), succ, &counters}, 0);
    return succ;
}

bool request_close()
{
    ProtoSend(GameOp(proto::Params("CLOSE")));
    return true;
}

bool request_quality_level(const int& level)
{
    return proto::Answer(PROTO_SITE, GameOp(proto::Params("QUALITYLEVEL", level))).Ok();
}

bool request_test_game(const std::string& text1, const std::string& text2, bool flag, int number)
{
    return proto::Answer(PROTO_SITE,
                         proto::ShortEnvelope("request_test_game", proto::Params(text1, text2, flag, number)))
        .Ok();
}

bool request_save_item_by_path(const QString& module, const QString& item, const QString& path)
{
    proto::Answer answer(PROTO_SITE,
                         proto::ShortEnvelope("save_item_by_path", proto::Params(module, item, path)));
    bool ok = false;
    return PassOk(answer, ok) && ok;
}

bool request_entity_attribute_changes(const QJsonObject& changes)
{
    ProtoSend(proto::ShortEnvelope("entity_attribute_changes", proto::Params(changes)));
    return true;
}

bool request_region_attribute_changes(const QJsonObject& changes)
{
    ProtoSend(proto::ShortEnvelope("region_attribute_changes", proto::Params(changes)));
    return true;
}

bool request_is_login(bool& ok, QString& name)
{
    proto::Answer answer(PROTO_SITE, proto::ShortEnvelope("is_login", proto::Params()));
    if (!PassOk(answer, ok))
        return false;
    const QJsonValue value = answer.Resp().value(QStringLiteral("name"));
    if (!answer.Check(value.isString(), "resp[\"name\"].isString()"))
        return false;
    name = value.toString();
    return true;
}

bool request_login(const QString& text1, const QString& text2, bool& ok)
{
    proto::Answer answer(PROTO_SITE, proto::ShortEnvelope("request_login", proto::Params(text1, text2)));
    return PassOk(answer, ok);
}

bool request_logout(bool& ok)
{
    proto::Answer answer(PROTO_SITE, proto::ShortEnvelope("request_logout", proto::Params()));
    return PassOk(answer, ok);
}

bool request_web_login(const QString& text)
{
    ProtoSend(proto::ShortEnvelope("request_web_login", proto::Params(text)));
    return true;
}

bool request_web_get_url(QString& url)
{
    proto::Answer answer(PROTO_SITE,
                         QJsonObject{{QStringLiteral("type"), QStringLiteral("request_web_get_url")}});
    bool ok = false;
    if (!PassOk(answer, ok))
        return false;
    const QJsonValue value = answer.Resp().value(QStringLiteral("url"));
    if (!answer.Check(value.isString(), "resp[\"url\"].isString()"))
        return false;
    url = value.toString();
    return ok;
}

bool request_simple_game_list(bool& ok, QJsonObject& list)
{
    return QueryObject(PROTO_SITE, "request_simple_game_list", "list", "resp[\"list\"].isObject()", ok, list);
}

bool request_basic_info(bool& ok, QJsonObject& obj)
{
    return QueryObject(PROTO_SITE, "request_basic_info", "obj", "resp[\"obj\"].isObject()", ok, obj);
}

bool request_upload_game(const QJsonObject& info, bool& ok, QJsonObject& obj)
{
    return QueryObject(PROTO_SITE, "request_upload_game", "obj", "resp[\"obj\"].isObject()", ok, obj, info);
}

bool request_game_latest_version(const QString& text1, const QString& text2, bool& ok, QJsonObject& obj)
{
    return QueryObject(PROTO_SITE, "request_game_latest_version", "obj", "resp[\"obj\"].isObject()", ok, obj,
                       text1, text2);
}

bool request_gen_sign_url(const int& value1, const QString& text, const int& value2, bool& ok,
                          QJsonObject& obj)
{
    return QueryObject(PROTO_SITE, "request_gen_sign_url", "obj", "resp[\"obj\"].isObject()", ok, obj, value1,
                       text, value2);
}

bool request_game_types(bool& ok, QJsonObject& obj)
{
    return QueryObject(PROTO_SITE, "request_game_types", "obj", "resp[\"obj\"].isObject()", ok, obj);
}

bool request_get_lang_type(QString& lang)
{
    return QueryText(PROTO_SITE, "request_get_lang_type", "lang", "resp[\"lang\"].isString()", lang);
}

bool request_get_md5(QString& md5, const QString& path)
{
    return QueryText(PROTO_SITE, "get_md5", "md5", "resp[\"md5\"].isString()", md5, path);
}

bool request_zip(QString& path)
{
    return QueryText(PROTO_SITE, "zip", "path", "resp[\"path\"].isString()", path);
}
