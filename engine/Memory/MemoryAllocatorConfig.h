#pragma once

// Engine strings and containers: the standard ones on the engine allocator. Engine strings hold
// UTF-8 bytes.

#include "Memory/AllocPolicy.h"
#include "Memory/STLAllocator.h"

#include <functional>
#include <list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ZELK {

using String = std::basic_string<char, std::char_traits<char>, SA<char>>;
using WString = std::basic_string<wchar_t, std::char_traits<wchar_t>, SA<wchar_t>>;
using StringStream = std::basic_stringstream<char, std::char_traits<char>, SA<char>>;

template <typename T> using Vector = std::vector<T, SA<T>>;
template <typename T> using List = std::list<T, SA<T>>;
template <typename T, typename Compare = std::less<T>> using Set = std::set<T, Compare, SA<T>>;
template <typename K, typename V, typename Compare = std::less<K>>
using Map = std::map<K, V, Compare, SA<std::pair<const K, V>>>;
template <typename K, typename V, typename Hash = std::hash<K>, typename Equal = std::equal_to<K>>
using HashMap = std::unordered_map<K, V, Hash, Equal, SA<std::pair<const K, V>>>;

using StringVector = Vector<String>;

} // namespace ZELK

// Engine strings hash as their bytes do, like standard strings.
namespace std {
template <> struct hash<ZELK::String>
{
    size_t operator()(const ZELK::String& s) const noexcept
    {
        return hash<string_view>()(string_view(s.data(), s.size()));
    }
};
} // namespace std
