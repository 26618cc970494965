#include "kernel/game/proto_lang.h"

#include "kernel/game/proto.h"
#include "signal_hub.h"

bool request_text(const std::string& key, bool sys, std::string& text)
{
    return proto::Fetch(PROTO_SITE, text, "LANG", "TEXT", key, sys);
}

bool request_set_text(const std::string& key, const std::string& text)
{
    return proto::Call(PROTO_SITE, "LANG", "SET_TEXT", key, text);
}

bool request_locale_codes(std::string& out)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("LANG", "LOCALE_CODES"));
    return answer.Ok() && answer.ReadData(out);
}

bool request_tag_list(const std::string& module, std::vector<std::string>& list)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("TAG", "TAG_LIST", proto::Params(module)));
    return answer.Ok() && answer.ReadList(list);
}

bool request_tag_new(const std::string& module, const std::string& uuid, const std::string& std_value)
{
    if (!proto::Call(PROTO_SITE, "TAG", "TAG_NEW", module, uuid, std_value))
        return false;
    emit Signal::GetInst()->tagChanged(module);
    return true;
}

bool request_tag_del(const std::string& module, int index)
{
    if (!proto::Call(PROTO_SITE, "TAG", "TAG_DEL", module, index))
        return false;
    emit Signal::GetInst()->tagChanged(module);
    return true;
}

bool request_var_key(const std::string& page, std::vector<std::string>& list)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("VARS", "VAR_KEY", proto::Params(page)));
    return answer.Ok() && answer.ReadList(list);
}

bool request_get_curr_map_name(QString& name)
{
    proto::Answer answer(PROTO_SITE, proto::ShortEnvelope("request_get_curr_map_name", proto::Params()));
    std::string text;
    if (!answer.Object() || !answer.ReadMember("name", "resp[\"name\"].isString()", text))
        return false;
    name = QString::fromStdString(text);
    return true;
}

bool request_map_pos_changes(const std::string& text, const QJsonValue& value)
{
    return proto::ShortNotice("request_map_pos_changes", text, value);
}

bool request_set_palette(const std::string& name, const std::string& mode_type)
{
    return proto::ShortNotice("set_palette", name, mode_type);
}
