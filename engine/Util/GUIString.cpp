#include "Util/GUIString.h"

#include "Memory/ZelkMemory.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ZELK {

namespace {

constexpr GUIString::size_type kMaxLength = (GUIString::size_type(1) << 63) - 2;
const char* const kOutOfRange = "Index is out of range for CEGUI::GUIString";

size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

// One unit per lead byte; a sequence cut short by the end still counts.
GUIString::size_type countUnits(const char* text, size_t bytes)
{
    GUIString::size_type units = 0;
    for (size_t i = 0; i < bytes; i += sequenceLength(static_cast<unsigned char>(text[i])))
        ++units;
    return units;
}

// Decodes count units; bytes missing at the end of the text are taken as 0.
void decode(const char* text, size_t bytes, GUIString::utf16* out, GUIString::size_type count)
{
    auto byteAt = [&](size_t i) -> uint32_t { return i < bytes ? static_cast<unsigned char>(text[i]) : 0; };
    size_t i = 0;
    for (GUIString::size_type u = 0; u < count; ++u) {
        const uint32_t lead = byteAt(i);
        const size_t n = sequenceLength(static_cast<unsigned char>(lead));
        uint32_t unit;
        if (n == 1)
            unit = lead;
        else if (n == 2)
            unit = ((lead << 6) & 0x7FF) | (byteAt(i + 1) & 0x3F);
        else if (n == 3)
            unit = (lead << 12) | ((byteAt(i + 1) & 0x3F) << 6) | (byteAt(i + 2) & 0x3F);
        else
            unit = 0x20; // outside the Basic Multilingual Plane
        out[u] = static_cast<GUIString::utf16>(unit);
        i += n;
    }
}

size_t encodedSize(const GUIString::utf16* units, GUIString::size_type count)
{
    size_t bytes = 0;
    for (GUIString::size_type i = 0; i < count; ++i)
        bytes += units[i] < 0x80 ? 1 : units[i] < 0x800 ? 2 : 3;
    return bytes;
}

int compareUnits(const GUIString::utf16* a, GUIString::size_type na, const GUIString::utf16* b,
                 GUIString::size_type nb)
{
    const GUIString::size_type n = std::min(na, nb);
    for (GUIString::size_type i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

GUIString::utf16* allocateUnits(GUIString::size_type count)
{
    return static_cast<GUIString::utf16*>(ZelkMalloc(count * sizeof(GUIString::utf16)));
}

} // namespace

GUIString::GUIString()
{
    quickBuffer_[0] = 0;
}

GUIString::GUIString(const char* utf8) : GUIString()
{
    append(utf8);
}

GUIString::GUIString(const GUIString& other) : GUIString()
{
    appendUnits(other.ptr(), other.length_);
}

GUIString& GUIString::operator=(const GUIString& other)
{
    if (this != &other) {
        length_ = 0;
        ptr()[0] = 0;
        appendUnits(other.ptr(), other.length_);
    }
    return *this;
}

GUIString::~GUIString()
{
    if (reserve_ > QuickBufferSize)
        ZelkFree(buffer_);
    if (encodedCapacity_ != 0)
        ZelkFree(encoded_);
}

void GUIString::grow(size_type n)
{
    if (n > kMaxLength)
        throw std::length_error("Resulting CEGUI::GUIString would be too big");
    ++n;
    if (reserve_ >= n)
        return;
    utf16* units = allocateUnits(n);
    std::memcpy(units, ptr(), (length_ + 1) * sizeof(utf16));
    if (reserve_ > QuickBufferSize)
        ZelkFree(buffer_);
    buffer_ = units;
    reserve_ = n;
}

void GUIString::trim()
{
    if (reserve_ <= QuickBufferSize)
        return;
    const size_type n = length_ + 1;
    if (n >= reserve_)
        return;
    if (n > QuickBufferSize) {
        utf16* units = allocateUnits(n);
        std::memcpy(units, buffer_, n * sizeof(utf16));
        ZelkFree(buffer_);
        buffer_ = units;
        reserve_ = n;
    } else {
        std::memcpy(quickBuffer_, buffer_, n * sizeof(utf16));
        ZelkFree(buffer_);
        buffer_ = nullptr;
        reserve_ = QuickBufferSize;
    }
}

void GUIString::appendUnits(const utf16* units, size_type count)
{
    grow(length_ + count);
    if (count)
        std::memmove(ptr() + length_, units, count * sizeof(utf16));
    length_ += count;
    ptr()[length_] = 0;
}

GUIString& GUIString::append(const GUIString& str, size_type index, size_type count)
{
    if (index > str.length_)
        throw std::out_of_range(kOutOfRange);
    const size_type n = std::min(count, str.length_ - index);
    if (&str == this) {
        const GUIString copy(str);
        appendUnits(copy.ptr() + index, n);
    } else {
        appendUnits(str.ptr() + index, n);
    }
    return *this;
}

GUIString& GUIString::append(const char* utf8)
{
    const size_t bytes = std::strlen(utf8);
    const size_type k = countUnits(utf8, bytes);
    grow(length_ + k);
    decode(utf8, bytes, ptr() + length_, k);
    length_ += k;
    ptr()[length_] = 0;
    return *this;
}

GUIString& GUIString::append(utf16 unit)
{
    appendUnits(&unit, 1);
    return *this;
}

const char* GUIString::c_str() const
{
    const size_t size = encodedSize(ptr(), length_) + 1;
    if (encodedCapacity_ < size) {
        if (encodedCapacity_ != 0)
            ZelkFree(encoded_);
        encoded_ = static_cast<char*>(ZelkMalloc(size));
        encodedCapacity_ = size;
    }
    char* out = encoded_;
    const utf16* units = ptr();
    for (size_type i = 0; i < length_; ++i) {
        const uint32_t u = units[i];
        if (u < 0x80) {
            *out++ = static_cast<char>(u);
        } else if (u < 0x800) {
            *out++ = static_cast<char>(0xC0 | u >> 6);
            *out++ = static_cast<char>(0x80 | (u & 0x3F));
        } else {
            *out++ = static_cast<char>(0xE0 | u >> 12);
            *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    *out = '\0';
    return encoded_;
}

int GUIString::compare(size_type index, size_type count, const GUIString& str, size_type strIndex,
                       size_type strCount) const
{
    if (index > length_ || strIndex > str.length_)
        throw std::out_of_range(kOutOfRange);
    count = std::min(count, length_ - index);
    strCount = std::min(strCount, str.length_ - strIndex);
    return compareUnits(ptr() + index, count, str.ptr() + strIndex, strCount);
}

int GUIString::compare(size_type index, size_type count, const char* utf8, size_type unitCount) const
{
    if (unitCount == npos)
        throw std::length_error("Length for utf8 encoded string can not be 'npos'");
    if (index > length_)
        throw std::out_of_range(kOutOfRange);
    count = std::min(count, length_ - index);
    // Never read past the text, whatever count the caller claims.
    const size_t bytes = std::strlen(utf8);
    unitCount = std::min(unitCount, countUnits(utf8, bytes));
    const GUIString decoded(utf8);
    return compareUnits(ptr() + index, count, decoded.ptr(), unitCount);
}

int GUIString::compare(const char* utf8) const
{
    return compare(0, length_, utf8, countUnits(utf8, std::strlen(utf8)));
}

GUIString operator+(const GUIString& a, const GUIString& b)
{
    GUIString r(a);
    return r.append(b);
}

GUIString operator+(const GUIString& a, GUIString::utf16 unit)
{
    GUIString r(a);
    return r.append(unit);
}

GUIString operator+(const GUIString& a, const char* utf8)
{
    GUIString r(a);
    return r.append(utf8);
}

GUIString operator+(GUIString::utf16 unit, const GUIString& b)
{
    GUIString r;
    r.append(unit);
    return r.append(b);
}

GUIString operator+(const char* utf8, const GUIString& b)
{
    GUIString r(utf8);
    return r.append(b);
}

} // namespace ZELK
