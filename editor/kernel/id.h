#pragma once

// Identifiers of editor objects (editor factories, action contexts, documents): each distinct name
// is registered once in a process-wide registry and stands for a number, so ids compare, order and
// hash as integers and turn back into their names on demand. The registry only grows; 0 is the
// invalid id. GUI thread only.

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

class QDataStream;
class QDebug;

class Id
{
public:
    Id() = default;
    // The number registered for the name (registered now when it is new).
    Id(const char* name);

    static Id fromText(const QString& text);
    static Id fromBytes(const QByteArray& bytes);
    static Id fromSettingValue(const QVariant& value);
    // "<prefix>.<major>" and, when minor is not negative, ".<minor>" after it.
    static Id fromVersion(const QByteArray& prefix, int major, int minor = -1);
    static Id fromNumber(std::uintptr_t number) { return Id(number, 0); }

    Id appendNumber(int number) const;
    Id appendText(const char* text) const;
    Id appendText(const QString& text) const;
    Id prependText(const char* text) const;

    QByteArray nameBytes() const;
    QString text() const;
    QVariant settingValue() const;
    // The registered characters of the number, or null for a number never registered.
    static const char* nameForNumber(std::uintptr_t number);
    // The rest of the name after the other id's name when this name starts with it, else empty.
    QString textAfterPrefix(Id prefix) const;
    // Case-insensitive order of the texts.
    bool lessByText(Id other) const;

    bool isValid() const { return number_ != 0; }
    std::uintptr_t number() const { return number_; }

    bool operator==(Id other) const { return number_ == other.number_; }
    bool operator!=(Id other) const { return number_ != other.number_; }
    bool operator<(Id other) const { return number_ < other.number_; }
    // True when both the name and the string exist and are equal byte for byte.
    bool operator==(const char* name) const;

    static QSet<Id> setFromTexts(const QStringList& texts);
    static QStringList textsOfSet(const QSet<Id>& ids);

private:
    Id(std::uintptr_t number, int) : number_(number) {}

    std::uintptr_t number_ = 0;
};

// The action contexts of the editor manager.
using Context = QList<Id>;

inline uint qHash(Id id, uint seed = 0)
{
    return ::qHash(quintptr(id.number()), seed);
}

QDataStream& operator<<(QDataStream& stream, Id id);
QDataStream& operator>>(QDataStream& stream, Id& id);
QDebug operator<<(QDebug debug, Id id);
QDebug operator<<(QDebug debug, const Context& context);
