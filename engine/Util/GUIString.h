#pragma once

// Text of the engine's own user interface: 16-bit code units (one per character of the Basic
// Multilingual Plane) with an inline buffer of 32 units, converted from and to UTF-8. Characters
// outside that plane become a blank.

#include <cstddef>
#include <cstdint>

namespace ZELK {

class GUIString
{
public:
    using utf16 = uint16_t;
    using size_type = uint64_t;
    static constexpr size_type npos = ~size_type(0);
    static constexpr size_type QuickBufferSize = 32;

    GUIString();
    GUIString(const char* utf8);
    GUIString(const GUIString& other);
    GUIString& operator=(const GUIString& other);
    ~GUIString();

    size_type length() const { return length_; }
    // Units of room, the terminator included.
    size_type capacity() const { return reserve_; }
    const utf16* units() const { return ptr(); }

    // Up to count units of str from index; throws std::out_of_range when index is past its end.
    GUIString& append(const GUIString& str, size_type index = 0, size_type count = npos);
    GUIString& append(const char* utf8);
    GUIString& append(utf16 unit);

    // The UTF-8 form, valid until the next change or call.
    const char* c_str() const;

    // -1, 0 or 1; throws std::out_of_range when an index is past its string's end.
    int compare(size_type index, size_type count, const GUIString& str, size_type strIndex = 0,
                size_type strCount = npos) const;
    // Against the first unitCount units of a UTF-8 text; throws std::length_error for npos.
    int compare(size_type index, size_type count, const char* utf8, size_type unitCount) const;
    int compare(const char* utf8) const;

    bool operator==(const GUIString& o) const { return compare(0, length_, o) == 0; }
    bool operator!=(const GUIString& o) const { return !(*this == o); }
    bool operator==(const char* utf8) const { return compare(utf8) == 0; }
    bool operator!=(const char* utf8) const { return compare(utf8) != 0; }
    bool operator<(const GUIString& o) const { return compare(0, length_, o) < 0; }

    // Room for n units and the terminator; throws std::length_error beyond the largest length.
    void grow(size_type n);
    // Gives back spare room, moving short texts back inline.
    void trim();

private:
    utf16* ptr() { return reserve_ > QuickBufferSize ? buffer_ : quickBuffer_; }
    const utf16* ptr() const { return reserve_ > QuickBufferSize ? buffer_ : quickBuffer_; }
    void appendUnits(const utf16* units, size_type count);

    size_type length_ = 0;
    size_type reserve_ = QuickBufferSize;
    mutable char* encoded_ = nullptr;
    mutable size_type encodedCapacity_ = 0;
    utf16 quickBuffer_[QuickBufferSize];
    utf16* buffer_ = nullptr;
};

GUIString operator+(const GUIString& a, const GUIString& b);
GUIString operator+(const GUIString& a, GUIString::utf16 unit);
GUIString operator+(const GUIString& a, const char* utf8);
GUIString operator+(GUIString::utf16 unit, const GUIString& b);
GUIString operator+(const char* utf8, const GUIString& b);

} // namespace ZELK
