#include "kernel/game/proto_meta.h"

#include "kernel/game/meta.h"
#include "kernel/game/proto.h"
#include "utils/log_process.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Appends the constants of a list (checked with CheckArray by the caller); stops at the first bad
// element, keeping those appended before it. Failures are logged under the requesting builder.
bool read_constants(const proto::Site& site, const QJsonArray& list, std::vector<meta_constant>& out)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        PROTO_CHECK(site, it->isObject());
        const QJsonObject c = it->toObject();
        meta_constant tmp;
        PROTO_CHECK(site, c["v"].isString());
        tmp.v = c["v"].toString().toStdString();
        PROTO_CHECK(site, import_attrs(c["attrs"], tmp.attrs));
        out.push_back(std::move(tmp));
    }
    return true;
}

// The "array" number of a member: truncated toward zero, kept inside the range of int.
int array_number(double d)
{
    const double t = std::trunc(d);
    if (!(t > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (!(t < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(t);
}

bool read_enum(const proto::Site& site, meta* nm, const QJsonObject& data)
{
    nm->v.enum_ = new meta_enum;
    nm->v.enum_->name = nm->name;
    PROTO_CHECK(site, data["info"].isObject());
    const QJsonObject info = data["info"].toObject();
    PROTO_CHECK(site, import_attrs(info["attrs"], nm->v.enum_->attrs));
    PROTO_CHECK(site, CheckArray(info["constant"]));
    return read_constants(site, info["constant"].toArray(), nm->v.enum_->constants);
}

// The structure's own members; its base is only named (in baseName), not resolved.
bool read_struct(const proto::Site& site, meta* nm, const QJsonObject& data, std::string& baseName)
{
    nm->v.struct_ = new meta_struct;
    PROTO_CHECK(site, data["info"].isObject());
    const QJsonObject info = data["info"].toObject();

    const QJsonValue base = info["base"];
    if (!base.isUndefined() && !base.isNull()) {
        PROTO_CHECK(site, info["base"].isString());
        baseName = base.toString().toStdString();
    }
    PROTO_CHECK(site, import_attrs(info["attrs"], nm->v.struct_->attrs));

    PROTO_CHECK(site, CheckArray(info["member"]));
    const QJsonArray members = info["member"].toArray();
    for (auto it = members.begin(); it != members.end(); ++it) {
        PROTO_CHECK(site, it->isObject());
        const QJsonObject m = it->toObject();
        meta_member tmp;
        PROTO_CHECK(site, m["type"].isString());
        tmp.type = m["type"].toString().toStdString();
        PROTO_CHECK(site, m["identifier"].isString());
        tmp.identifier = m["identifier"].toString().toStdString();
        const QJsonValue array = m["array"];
        if (!array.isUndefined() && !array.isNull()) {
            PROTO_CHECK(site, m["array"].isDouble());
            tmp.array = array_number(array.toDouble());
        }
        PROTO_CHECK(site, import_attrs(m["attrs"], tmp.attrs));
        nm->v.struct_->members.push_back(std::move(tmp));
    }

    PROTO_CHECK(site, info["value"].isObject());
    nm->value = info["value"];
    return true;
}

} // namespace

bool request_meta(const std::string& type, meta** out)
{
    const proto::Site site = PROTO_SITE;
    std::string base;
    meta* fetched = nullptr;
    if (!request_meta(type, &fetched, base))
        return false;
    std::unique_ptr<meta> nm(fetched);
    if (!base.empty()) {
        nm->v.struct_->base = get_meta(base);
        PROTO_CHECK(site, nm->v.struct_->base);
    }
    if (nm->specifier == TYPE_SPECIFIER_STRUCT)
        nm->v.struct_->append();
    *out = nm.release();
    return true;
}

bool request_meta(const std::string& type, meta** out, std::string& base)
{
    const proto::Site site = PROTO_SITE;
    proto::Answer answer(site, proto::FullEnvelope("META", "META", proto::Params(type)));
    if (!answer.Ok())
        return false;
    auto nm = std::make_unique<meta>();
    QJsonObject data;
    if (!answer.ReadData(data))
        return false;

    LOG_PROCESS_ERROR(data["specifier"].isString());
    const QString specifier = data["specifier"].toString();
    if (specifier == QLatin1String("number")) {
        nm->specifier = TYPE_SPECIFIER_NUMBER;
        nm->value = 0;
    } else if (specifier == QLatin1String("bool")) {
        nm->specifier = TYPE_SPECIFIER_BOOL;
        nm->value = false;
    } else if (specifier == QLatin1String("string")) {
        nm->specifier = TYPE_SPECIFIER_STRING;
        nm->value = QString();
    } else if (specifier == QLatin1String("enum")) {
        nm->specifier = TYPE_SPECIFIER_ENUM;
        nm->value = QString();
    } else if (specifier == QLatin1String("struct")) {
        nm->specifier = TYPE_SPECIFIER_STRUCT;
    } else {
        LOG_PROCESS_ERROR(false);
    }

    LOG_PROCESS_ERROR(data["name"].isString());
    nm->name = data["name"].toString().toStdString();

    if (nm->specifier == TYPE_SPECIFIER_ENUM && !read_enum(site, nm.get(), data))
        return false;
    std::string baseName;
    if (nm->specifier == TYPE_SPECIFIER_STRUCT && !read_struct(site, nm.get(), data, baseName))
        return false;
    base = baseName;
    *out = nm.release();
    return true;
}

bool request_has_meta(const std::string& type)
{
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("META", "HAS_META", proto::Params(type)));
    if (!answer.Object())
        return false;
    const QJsonObject& resp = answer.Resp();
    LOG_PROCESS_ERROR(resp["has"].isBool());
    return resp["has"].toBool();
}

bool request_meta_enum_list(const std::string& enum_name, const std::string& list_key, meta_enum* target)
{
    const proto::Site site = PROTO_SITE;
    proto::Answer answer(site,
                         proto::FullEnvelope("META", "META_ENUM_LIST", proto::Params(enum_name, list_key)));
    if (!answer.Ok())
        return false;
    const QJsonObject& resp = answer.Resp();
    LOG_PROCESS_ERROR(CheckArray(resp["data"]));
    return read_constants(site, resp["data"].toArray(), target->constants);
}
