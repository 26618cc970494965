#include "kernel/game/proto.h"

#include "Debug/SwitchableProfiler.h"
#include "utils/log_process.h"

#include <QByteArray>

#include <cmath>
#include <cstring>
#include <limits>

#include <utility>

namespace {

KernelEntry& Entry()
{
    static KernelEntry entry;
    return entry;
}

} // namespace

void SetKernelEntry(KernelEntry entry)
{
    Entry() = std::move(entry);
}

const char* ProtoSend(const QJsonObject& envelope)
{
    // Each kind of request is timed under its own name, serialisation and kernel call included; the
    // name is made only while someone profiles.
    std::string name;
    if (ZELK::SwitchableProfiler::IsEnable())
        name = "lua-request:" + envelope.value(QStringLiteral("type")).toString().toStdString();
    ZELK::SwitchableProfiler scope(__FILE__, __LINE__, ZELK::SwitchableProfiler::event, name.c_str());
    // The text lives until the kernel has answered; the kernel copies what it keeps.
    const QByteArray text = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    const KernelEntry& entry = Entry();
    if (!entry)
        return nullptr;
    return entry(text.constData());
}

bool CheckArray(const QJsonValue& value)
{
    if (value.isArray())
        return true;
    return value.isObject() && value.toObject().isEmpty();
}

bool import_attrs(const QJsonValue& val, attr_map& attrs)
{
    // An absent member reads as undefined: no attributes either.
    if (val.isNull() || val.isUndefined())
        return true;
    LOG_PROCESS_ERROR(val.isObject());
    const QJsonObject obj = val.toObject();
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        LOG_PROCESS_ERROR(it.value().isString());
        attrs[it.key().toStdString()] = it.value().toString().toStdString();
    }
    return true;
}

namespace proto {

namespace {

// How a payload of each C++ kind is recognised, converted and reported when it is of another kind.
template <typename T> struct JsonKind;

template <> struct JsonKind<std::string>
{
    static bool Is(const QJsonValue& v) { return v.isString(); }
    static std::string Get(const QJsonValue& v) { return v.toString().toStdString(); }
    static constexpr const char* dataCheck = "resp[\"data\"].isString()";
    static constexpr const char* itemCheck = "it->isString()";
};

template <> struct JsonKind<QJsonObject>
{
    static bool Is(const QJsonValue& v) { return v.isObject(); }
    static QJsonObject Get(const QJsonValue& v) { return v.toObject(); }
    static constexpr const char* dataCheck = "resp[\"data\"].isObject()";
    static constexpr const char* itemCheck = "it->isObject()";
};

template <> struct JsonKind<double>
{
    static bool Is(const QJsonValue& v) { return v.isDouble(); }
    static double Get(const QJsonValue& v) { return v.toDouble(); }
    static constexpr const char* dataCheck = "resp[\"data\"].isDouble()";
};

template <> struct JsonKind<int>
{
    static bool Is(const QJsonValue& v) { return v.isDouble(); }
    static int Get(const QJsonValue& v) { return WholeNumber(v); }
    static constexpr const char* dataCheck = "resp[\"data\"].isDouble()";
};

template <> struct JsonKind<bool>
{
    static bool Is(const QJsonValue& v) { return v.isBool(); }
    static bool Get(const QJsonValue& v) { return v.toBool(); }
    static constexpr const char* dataCheck = "resp[\"data\"].isBool()";
};

} // namespace

QJsonObject FullEnvelope(const char* category, const char* type, const QJsonArray& params)
{
    QJsonObject envelope = FullEnvelope(category, type);
    envelope.insert(QStringLiteral("params"), params);
    return envelope;
}

QJsonObject FullEnvelope(const char* category, const char* type)
{
    return QJsonObject{{QStringLiteral("proto"), QString::fromUtf8(category)},
                       {QStringLiteral("type"), QString::fromUtf8(type)}};
}

QJsonObject ShortEnvelope(const char* type, const QJsonArray& params)
{
    return QJsonObject{{QStringLiteral("type"), QString::fromUtf8(type)}, {QStringLiteral("params"), params}};
}

Answer::Answer(const Site& site, const QJsonObject& envelope) : site_(site)
{
    const char* text = ProtoSend(envelope);
    received_ = text != nullptr;
    if (received_) {
        // Parsed in place: the text stays valid until the next call into the kernel.
        doc_ = QJsonDocument::fromJson(QByteArray::fromRawData(text, static_cast<int>(std::strlen(text))));
        resp_ = doc_.object();
    }
}

bool Check(const Site& site, bool cond, const char* text, int line)
{
    if (!cond)
        utils::LogProcessError(text, line, site.function, site.file);
    return cond;
}

bool Answer::Check(bool cond, const char* text) const
{
    return proto::Check(site_, cond, text, site_.line);
}

bool Answer::Received()
{
    return Check(received_, "resp_msg");
}

bool Answer::Object()
{
    return Received() && Check(doc_.isObject(), "doc.isObject()");
}

bool Answer::OkIsBool()
{
    return Object() && Check(resp_.value(QStringLiteral("ok")).isBool(), "resp[\"ok\"].isBool()");
}

bool Answer::Ok()
{
    return OkIsBool() && Check(resp_.value(QStringLiteral("ok")).toBool(), "resp[\"ok\"].toBool()");
}

template <typename T> bool Answer::ReadData(T& out) const
{
    const QJsonValue data = Data();
    if (!Check(JsonKind<T>::Is(data), JsonKind<T>::dataCheck))
        return false;
    out = JsonKind<T>::Get(data);
    return true;
}

template <typename T> bool Answer::ReadList(std::vector<T>& out) const
{
    const QJsonValue data = Data();
    if (!Check(CheckArray(data), "CheckArray(resp[\"data\"])"))
        return false;
    const QJsonArray list = data.toArray();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!Check(JsonKind<T>::Is(*it), JsonKind<T>::itemCheck))
            return false;
        out.push_back(JsonKind<T>::Get(*it));
    }
    return true;
}

template <typename T> bool Answer::ReadMember(const char* member, const char* check, T& out) const
{
    const QJsonValue value = resp_.value(QLatin1String(member));
    if (!Check(JsonKind<T>::Is(value), check))
        return false;
    out = JsonKind<T>::Get(value);
    return true;
}

int WholeNumber(const QJsonValue& value)
{
    const double d = value.toDouble(0.5);
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || std::trunc(d) != d)
        return 0;
    return static_cast<int>(d);
}

std::string TextMember(const QJsonObject& resp, const char* member)
{
    return resp.value(QLatin1String(member)).toString().toStdString();
}

template bool Answer::ReadMember(const char*, const char*, std::string&) const;
template bool Answer::ReadMember(const char*, const char*, QJsonObject&) const;
template bool Answer::ReadMember(const char*, const char*, double&) const;
template bool Answer::ReadMember(const char*, const char*, bool&) const;
template bool Answer::ReadData(std::string&) const;
template bool Answer::ReadData(QJsonObject&) const;
template bool Answer::ReadData(double&) const;
template bool Answer::ReadData(int&) const;
template bool Answer::ReadData(bool&) const;
template bool Answer::ReadList(std::vector<std::string>&) const;
template bool Answer::ReadList(std::vector<QJsonObject>&) const;

bool Answer::ReadMap(attr_map& out, bool strictTexts) const
{
    const QJsonValue data = Data();
    if (!Check(data.isObject(), "resp[\"data\"].isObject()"))
        return false;
    const QJsonObject members = data.toObject();
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (strictTexts && !Check(it.value().isString(), "it.value().isString()"))
            return false;
        out[it.key().toStdString()] = it.value().toString().toStdString();
    }
    return true;
}

} // namespace proto
