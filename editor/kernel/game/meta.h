#pragma once

// Type descriptors ("metas") of the editor kernel: whether values of a named type are numbers,
// bools, strings, enumerations or structures, their default value and, for enumerations and
// structures, their constants or members. The kernel is their only source; each type text is
// fetched once and cached for the life of the process.

#include "kernel/game/proto.h"

#include <QJsonValue>

#include <string>
#include <vector>

enum
{
    TYPE_SPECIFIER_NUMBER = 1,
    TYPE_SPECIFIER_BOOL = 2,
    TYPE_SPECIFIER_STRING = 3,
    TYPE_SPECIFIER_ENUM = 4,
    TYPE_SPECIFIER_STRUCT = 5,
};

struct meta;

struct meta_constant
{
    attr_map attrs;
    std::string v;
};

struct meta_enum
{
    std::string name;
    attr_map attrs;
    std::vector<meta_constant> constants;
};

struct meta_member
{
    attr_map attrs;
    std::string type;
    std::string identifier;
    int array = 0;
};

struct meta_struct
{
    const meta* base = nullptr; // borrowed from the cache
    attr_map attrs;
    std::vector<meta_member> members; // the base chain's members first, farthest ancestor first

    // Puts copies of the base's members in front of this structure's own.
    void append();
};

struct meta
{
    meta() = default;
    meta(const meta&) = delete;
    meta& operator=(const meta&) = delete;
    ~meta();

    int specifier = 0;
    std::string name;
    union {
        meta_enum* enum_;
        meta_struct* struct_;
    } v{nullptr};
    QJsonValue value; // the type's default value
};

// The cached meta of type, fetched from the kernel on first use; null when the kernel does not
// describe it (or describes it wrongly). The pointer stays valid until the process ends.
meta* get_meta(const std::string& type);

// Enumerations whose constants come from a named list held by the kernel ("LIST"): drops the
// constants and fetches them again for the list name (null reads as the empty name).
void RefreshEnumList(meta_enum* e, const char* listName);

// True when the enumeration may not be left empty ("Nonempty" is "true").
bool IsNonemptyEnum(const meta_enum* e);

// The choices to offer: the constants, after a blank one unless the enumeration is non-empty.
std::vector<meta_constant> EnumChoices(const meta_enum* e);
