#pragma once

// A handle to an interned, reference-counted, immutable text. All live names with the same text
// share one entry, so a name is one pointer and copying it is an atomic increment.

#include "Memory/MemoryAllocatorConfig.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace ZELK {

class StringName
{
public:
    struct Entry
    {
        std::atomic<int32_t> refs;
        uint32_t hash; // FNV-1a of the text
        String text;
    };

    // The empty name.
    StringName() = default;
    // A null text, or one that is empty or starts with a 0 byte, gives the empty name.
    StringName(const char* text, size_t length);
    explicit StringName(const String& text) : StringName(text.data(), text.size()) {}
    StringName(const StringName& other);
    StringName(StringName&& other) noexcept : entry_(other.entry_) { other.entry_ = nullptr; }
    StringName& operator=(const StringName& other);
    StringName& operator=(StringName&& other) noexcept;
    ~StringName() { release(); }

    bool operator==(const String& text) const;
    bool operator!=(const String& text) const { return !(*this == text); }
    // Names compare by entry.
    bool operator==(const StringName& other) const { return entry_ == other.entry_; }
    bool operator!=(const StringName& other) const { return entry_ != other.entry_; }

    const char* c_str() const { return str().c_str(); }
    const String& str() const;
    bool empty() const { return entry_ == nullptr; }
    uint32_t getHash() const { return entry_ ? entry_->hash : 0; }
    // Handles sharing this name's entry; 0 for the empty name.
    int32_t useCount() const { return entry_ ? entry_->refs.load() : 0; }

private:
    void release();

    Entry* entry_ = nullptr;
};

} // namespace ZELK
