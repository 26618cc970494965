#pragma once

// The editor's door to the game-side editor kernel, and the shared form of every request builder:
// the envelope, the argument encoding and the checks on the answer.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

// Attribute name to attribute text, ordered by name (metas, nodes and node requests).
using attr_map = std::map<std::string, std::string>;

// The kernel's entry point: takes the request text, returns the answer text or null. The answer
// belongs to the kernel and stays valid only until the next call into it.
using KernelEntry = std::function<const char*(const char* text)>;

// Installs the kernel entry (the game host at start; tests install their own). An empty entry
// makes every request go unanswered.
void SetKernelEntry(KernelEntry entry);

// Sends one request as compact JSON (members in ascending key order) and returns the kernel's
// answer text unchanged, or null when no kernel entry is installed or the kernel gave none.
const char* ProtoSend(const QJsonObject& envelope);

// True when the value may be read as a list: an array, or an object without members.
bool CheckArray(const QJsonValue& value);

// Copies an object of text values into attrs (not cleared first). Null means no attributes.
bool import_attrs(const QJsonValue& val, attr_map& attrs);

namespace proto {

// JSON form of one request argument: texts as strings (a null C string as JSON null), numbers and
// bools as they are, JSON values nested unchanged.
inline QJsonValue Param(const std::string& s)
{
    return QString::fromStdString(s);
}
inline QJsonValue Param(const char* s)
{
    return s ? QJsonValue(QString::fromUtf8(s)) : QJsonValue(QJsonValue::Null);
}
inline QJsonValue Param(const QString& s)
{
    return s;
}
inline QJsonValue Param(int n)
{
    return n;
}
inline QJsonValue Param(double n)
{
    return n;
}
inline QJsonValue Param(bool b)
{
    return b;
}
inline QJsonValue Param(const QJsonValue& v)
{
    return v;
}
inline QJsonValue Param(const QJsonObject& o)
{
    return o;
}
inline QJsonValue Param(const QJsonArray& a)
{
    return a;
}

// "params": one element per argument, in order.
template <typename... Args> QJsonArray Params(const Args&... args)
{
    return QJsonArray{Param(args)...};
}

// {"proto": category, "type": type, "params": params}.
QJsonObject FullEnvelope(const char* category, const char* type, const QJsonArray& params);
// {"proto": category, "type": type}, without "params".
QJsonObject FullEnvelope(const char* category, const char* type);
// {"type": type, "params": params}, without "proto".
QJsonObject ShortEnvelope(const char* type, const QJsonArray& params);

// Where a builder sends from: its failed checks are logged under its own function name.
struct Site
{
    const char* function;
    const char* file;
    int line;
};
#define PROTO_SITE (::proto::Site{__PRETTY_FUNCTION__, __FILE__, __LINE__})

// A check logged under the builder's name: writes text when cond is false, and returns cond.
bool Check(const Site& site, bool cond, const char* text, int line);

// LOG_PROCESS_ERROR for the helpers of a builder: logs the condition's text under the builder's
// name and leaves the helper with a value-initialised result.
#define PROTO_CHECK(site, cond)                                                                              \
    do {                                                                                                     \
        if (!::proto::Check((site), static_cast<bool>(cond), #cond, __LINE__))                               \
            return {};                                                                                       \
    } while (0)

// One sent request and its answer. The answer text is copied at once, so the checks may run after
// other calls into the kernel. Each check logs its text once, under the builder's name, and returns
// false; the stages run in order, so Ok() also checks what Object() checks.
class Answer
{
public:
    Answer(const Site& site, const QJsonObject& envelope);

    bool Received(); // "resp_msg"
    bool Object();   // then "doc.isObject()"
    bool OkIsBool(); // then "resp[\"ok\"].isBool()"
    bool Ok();       // then "resp[\"ok\"].toBool()": the standard answer check

    // A check of the builder's own: logs text when cond is false.
    bool Check(bool cond, const char* text) const;

    const QJsonObject& Resp() const { return resp_; }
    QJsonValue Data() const { return resp_.value(QStringLiteral("data")); }

    // "data" of the stated kind replaces out; out is untouched when the kind is wrong. T is one
    // of std::string, QJsonObject, double, int and bool.
    template <typename T> bool ReadData(T& out) const;

    // Appends each element of the "data" list to out (not cleared); stops at the first element of
    // the wrong kind, keeping those appended before it. T is std::string or QJsonObject.
    template <typename T> bool ReadList(std::vector<T>& out) const;

    // A top-level member of the stated kind replaces out, else logs check; the "data" of
    // ReadData, but for answers that carry their payload beside "ok".
    template <typename T> bool ReadMember(const char* member, const char* check, T& out) const;

    // Stores each member of the "data" object under its key (not cleared). With strictTexts a
    // member that is not a string ends the reading; otherwise it is stored as the empty text.
    bool ReadMap(attr_map& out, bool strictTexts) const;

private:
    Site site_;
    bool received_ = false;
    QJsonDocument doc_;
    QJsonObject resp_;
};

// The common builders: send a full envelope, apply the standard answer check, and read "data"
// into out when there is one.
template <typename... Args>
bool Call(const Site& site, const char* category, const char* type, const Args&... args)
{
    return Answer(site, FullEnvelope(category, type, Params(args...))).Ok();
}

// Fire-and-forget: sends a full envelope and does not look at the answer, not even whether there
// is one.
template <typename... Args> bool Notice(const char* category, const char* type, const Args&... args)
{
    ProtoSend(FullEnvelope(category, type, Params(args...)));
    return true;
}

// Fire-and-forget with the short envelope (no "proto").
template <typename... Args> bool ShortNotice(const char* type, const Args&... args)
{
    ProtoSend(ShortEnvelope(type, Params(args...)));
    return true;
}

// Fire-and-forget with an envelope that has no "params" at all.
inline bool BareNotice(const char* category, const char* type)
{
    ProtoSend(FullEnvelope(category, type));
    return true;
}

// A number that is whole and fits an int, converted exactly; anything else reads as 0.
int WholeNumber(const QJsonValue& value);

// A top-level member of the answer read as text: a string as it is, anything else as "".
std::string TextMember(const QJsonObject& resp, const char* member);

template <typename Out, typename... Args>
bool Fetch(const Site& site, Out& out, const char* category, const char* type, const Args&... args)
{
    Answer answer(site, FullEnvelope(category, type, Params(args...)));
    return answer.Ok() && answer.ReadData(out);
}

} // namespace proto
