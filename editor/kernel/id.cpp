#include "kernel/id.h"

#include "utils/qt_art.h"

#include <QDataStream>
#include <QDebug>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>

namespace {

// The hash the registry files names under: a classic 28-bit string hash over the bytes, each taken
// as a signed value.
std::uint32_t NameHash(const char* name, std::size_t length)
{
    std::uint32_t h = 0;
    for (std::size_t i = 0; i < length; ++i) {
        h = (h << 4) + std::uint32_t(std::int32_t(static_cast<signed char>(name[i])));
        h ^= (h & 0xF0000000u) >> 23;
        h &= 0x0FFFFFFFu;
    }
    return h;
}

struct Name
{
    const char* chars;
    std::size_t length;
    std::uint32_t hash;

    bool operator==(const Name& other) const
    {
        return hash == other.hash && std::strcmp(chars, other.chars) == 0;
    }
};

struct NameHasher
{
    std::size_t operator()(const Name& name) const { return name.hash; }
};

struct Registry
{
    std::uintptr_t next = 10000000;
    std::deque<std::string> names; // the registry's own copies, never moved or freed
    std::unordered_map<Name, std::uintptr_t, NameHasher> byName;
    std::unordered_map<std::uintptr_t, Name> byNumber;
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry(); // lives until exit: ids stay valid to the end
    return *registry;
}

std::uintptr_t Register(const char* name, std::size_t length)
{
    if (!name || !*name) {
        utils::SoftAssert("str && *str");
        return 0;
    }
    if (length == 0)
        length = std::strlen(name);
    Registry& registry = TheRegistry();
    const Name key{name, length, NameHash(name, length)};
    const auto found = registry.byName.find(key);
    if (found != registry.byName.end())
        return found->second;
    const std::string& copy = registry.names.emplace_back(name, length);
    const Name stored{copy.c_str(), length, key.hash};
    const std::uintptr_t number = registry.next++;
    registry.byName.emplace(stored, number);
    registry.byNumber.emplace(number, stored);
    return number;
}

} // namespace

Id::Id(const char* name) : number_(Register(name, 0)) {}

Id Id::fromText(const QString& text)
{
    return text.isEmpty() ? Id() : fromBytes(text.toUtf8());
}

Id Id::fromBytes(const QByteArray& bytes)
{
    // Registered up to the first zero byte, as names are compared.
    return Id(Register(bytes.constData(), std::strlen(bytes.constData())), 0);
}

Id Id::fromSettingValue(const QVariant& value)
{
    const QByteArray bytes = value.toString().toUtf8();
    return bytes.isEmpty() ? Id() : fromBytes(bytes);
}

Id Id::fromVersion(const QByteArray& prefix, int major, int minor)
{
    if (major < 0) {
        utils::SoftAssert("major >= 0");
        return fromBytes(prefix);
    }
    QByteArray name = prefix + '.' + QByteArray::number(major);
    if (minor >= 0)
        name += '.' + QByteArray::number(minor);
    return fromBytes(name);
}

Id Id::appendNumber(int number) const
{
    return fromBytes(nameBytes() + QByteArray::number(number));
}

Id Id::appendText(const char* text) const
{
    return fromBytes(nameBytes() + text);
}

Id Id::appendText(const QString& text) const
{
    return fromBytes(nameBytes() + text.toUtf8());
}

Id Id::prependText(const char* text) const
{
    return fromBytes(text + nameBytes());
}

const char* Id::nameForNumber(std::uintptr_t number)
{
    const Registry& registry = TheRegistry();
    const auto found = registry.byNumber.find(number);
    return found == registry.byNumber.end() ? nullptr : found->second.chars;
}

QByteArray Id::nameBytes() const
{
    const char* name = nameForNumber(number_);
    return name ? QByteArray(name) : QByteArray();
}

QString Id::text() const
{
    return QString::fromUtf8(nameBytes());
}

QVariant Id::settingValue() const
{
    return text();
}

QString Id::textAfterPrefix(Id prefix) const
{
    const QByteArray name = nameBytes();
    const QByteArray head = prefix.nameBytes();
    return name.startsWith(head) ? QString::fromUtf8(name.mid(head.size())) : QString();
}

bool Id::lessByText(Id other) const
{
    return text().compare(other.text(), Qt::CaseInsensitive) < 0;
}

bool Id::operator==(const char* name) const
{
    const char* own = nameForNumber(number_);
    return own && name && std::strcmp(own, name) == 0;
}

QSet<Id> Id::setFromTexts(const QStringList& texts)
{
    QSet<Id> ids;
    for (const QString& text : texts)
        ids.insert(fromText(text));
    return ids;
}

QStringList Id::textsOfSet(const QSet<Id>& ids)
{
    QList<Id> sorted = ids.values();
    std::sort(sorted.begin(), sorted.end());
    QStringList texts;
    for (Id id : sorted)
        texts.append(id.text());
    return texts;
}

QDataStream& operator<<(QDataStream& stream, Id id)
{
    return stream << id.nameBytes();
}

QDataStream& operator>>(QDataStream& stream, Id& id)
{
    QByteArray bytes;
    stream >> bytes;
    id = Id::fromBytes(bytes);
    return stream;
}

QDebug operator<<(QDebug debug, Id id)
{
    debug << id.nameBytes().constData();
    return debug;
}

QDebug operator<<(QDebug debug, const Context& context)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "Context(";
    for (int i = 0; i < context.size(); ++i)
        debug << (i ? ", " : "") << context.at(i).nameBytes().constData();
    debug << ")";
    return debug;
}
