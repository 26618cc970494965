#include "Util/StringName.h"

#include <mutex>
#include <string_view>

namespace ZELK {

namespace {

using NameTable = HashMap<std::string_view, StringName::Entry*>;

// Both live to process exit: names may be released during static destruction.
struct Interning
{
    std::mutex mutex;
    NameTable table{8};

    Interning() { table.max_load_factor(1.0f); }
};

Interning& interning()
{
    static Interning* const state = new Interning;
    return *state;
}

const String& emptyText()
{
    static const String* const empty = new String;
    return *empty;
}

uint32_t fnv1a(const char* text, size_t length)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(text[i]);
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

StringName::StringName(const char* text, size_t length)
{
    if (!text || length == 0 || text[0] == '\0')
        return;
    Interning& state = interning();
    const std::string_view key(text, length);
    std::lock_guard<std::mutex> guard(state.mutex);
    const auto found = state.table.find(key);
    if (found != state.table.end()) {
        // A count of 0 means the last handle is being released on another thread; that entry
        // is left to its releaser, which deletes it whatever its count.
        if (found->second->refs.fetch_add(1) > 0) {
            entry_ = found->second;
            return;
        }
        state.table.erase(found);
    }
    entry_ = new Entry{{1}, fnv1a(text, length), String(text, length)};
    state.table.emplace(std::string_view(entry_->text), entry_);
}

StringName::StringName(const StringName& other) : entry_(other.entry_)
{
    if (entry_)
        entry_->refs.fetch_add(1);
}

StringName& StringName::operator=(const StringName& other)
{
    if (this != &other && entry_ != other.entry_) {
        release();
        entry_ = other.entry_;
        if (entry_)
            entry_->refs.fetch_add(1);
    }
    return *this;
}

StringName& StringName::operator=(StringName&& other) noexcept
{
    if (this != &other) {
        release();
        entry_ = other.entry_;
        other.entry_ = nullptr;
    }
    return *this;
}

void StringName::release()
{
    Entry* entry = entry_;
    entry_ = nullptr;
    if (!entry || entry->refs.fetch_sub(1) != 1)
        return;
    Interning& state = interning();
    std::lock_guard<std::mutex> guard(state.mutex);
    const auto found = state.table.find(std::string_view(entry->text));
    if (found != state.table.end() && found->second == entry)
        state.table.erase(found);
    delete entry;
}

bool StringName::operator==(const String& text) const
{
    const String& mine = str();
    return mine.size() == text.size() && mine.compare(text) == 0;
}

const String& StringName::str() const
{
    return entry_ ? entry_->text : emptyText();
}

} // namespace ZELK
