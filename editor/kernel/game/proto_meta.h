#pragma once

// Requests of the "META" category: type descriptors of the editor kernel.

#include <string>

struct meta;
struct meta_enum;

// Fetches the descriptor of type; on success *out receives a new meta (owned by the caller), a
// structure's base resolved through the cache and its members flattened.
bool request_meta(const std::string& type, meta** out);

// The same, without touching the cache: a structure keeps its own members only, and its base is
// named in base (empty when it has none) for the caller to resolve.
bool request_meta(const std::string& type, meta** out, std::string& base);

// Whether the kernel knows type; loads and caches nothing.
bool request_has_meta(const std::string& type);

// Appends the constants of the kernel's list list_key of enumeration enum_name to target.
bool request_meta_enum_list(const std::string& enum_name, const std::string& list_key, meta_enum* target);
