#include "Util/StringUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iomanip>

namespace ZELK {

const String StringUtil::BLANK;

namespace {

const String kTrue = "true";
const String kFalse = "false";
const String kYes = "yes";
const String kNo = "no";

String lowerCopy(const String& text)
{
    String lower = text;
    StringUtil::ToLowerCase(lower);
    return lower;
}

template <typename T> T parseNumber(const String& text, T defaultValue)
{
    StringStream stream(text);
    T value;
    stream >> value;
    return stream.fail() ? defaultValue : value;
}

// Splits at blanks and commas into exactly count floats; false when the count differs.
bool parseFloats(const String& text, float* out, size_t count)
{
    const StringVector pieces = StringUtil::Split(text, ", ");
    if (pieces.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
        out[i] = StringUtil::ParseFloat(pieces[i], 0.0f);
    return true;
}

template <typename T> String streamFloats(const T* values, size_t count)
{
    StringStream stream;
    for (size_t i = 0; i < count; ++i) {
        if (i)
            stream << ' ';
        stream << values[i];
    }
    return stream.str();
}

template <typename T> String streamInteger(T value, unsigned short width, char fill)
{
    StringStream stream;
    stream << std::setw(width) << std::setfill(fill) << value;
    return stream.str();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Comparison, search, case

bool StringUtil::StartWith(const String& text, const String& prefix, bool lowerCase)
{
    if (prefix.empty() || prefix.size() > text.size())
        return false;
    String start = text.substr(0, prefix.size());
    if (lowerCase)
        ToLowerCase(start);
    return start == prefix;
}

bool StringUtil::EndWith(const String& text, const String& suffix)
{
    if (suffix.empty() || suffix.size() > text.size())
        return false;
    return text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StringUtil::Equal(const String& a, const String& b, bool caseSensitive)
{
    if (caseSensitive)
        return a == b;
    return lowerCopy(a) == lowerCopy(b);
}

bool StringUtil::Contains(const String& text, const String& part)
{
    return text.find(part) != String::npos;
}

void StringUtil::ToLowerCase(String& text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void StringUtil::ToUpperCase(String& text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// ---------------------------------------------------------------------------------------------
// Editing

String StringUtil::Replace(const String& text, const String& from, const String& to)
{
    if (from.empty() || from == to)
        return text;
    String result = text;
    for (size_t pos = result.find(from); pos != String::npos; pos = result.find(from, pos + to.size()))
        result.replace(pos, from.size(), to);
    return result;
}

bool StringUtil::ReplaceFirst(String& text, const String& from, const String& to)
{
    if (from == to)
        return false;
    const size_t pos = text.find(from);
    if (pos == String::npos)
        return false;
    text.replace(pos, from.size(), to);
    return true;
}

String StringUtil::ReplaceChar(const String& text, char from, char to)
{
    String result = text;
    for (char& c : result) {
        if (c == '\0')
            break;
        if (c == from)
            c = to;
    }
    return result;
}

String StringUtil::RemoveChar(const String& text, char character)
{
    String result;
    for (char c : text) {
        if (c == '\0')
            break;
        if (c != character)
            result += c;
    }
    return result;
}

void StringUtil::Trim(String& text, bool left, bool right, const String& delimiters)
{
    if (right) {
        const size_t last = text.find_last_not_of(delimiters);
        text.erase(last == String::npos ? 0 : last + 1);
    }
    if (left)
        text.erase(0, std::min(text.find_first_not_of(delimiters), text.size()));
}

bool StringUtil::StripUTF8BOM(String& text)
{
    if (text.size() < 3 || text.compare(0, 3, "\xEF\xBB\xBF") != 0)
        return false;
    text.erase(0, 3);
    return true;
}

String StringUtil::RemoveUTF8BOM(const String& text)
{
    String copy = text;
    StripUTF8BOM(copy);
    return copy;
}

void StringUtil::SplitFileExtension(const String& name, String& base, String& extension)
{
    const size_t dot = name.find_last_of('.');
    if (dot == String::npos) {
        base = name;
        extension.clear();
        return;
    }
    base = name.substr(0, dot);
    extension = name.substr(dot + 1);
}

String StringUtil::RemoveMarkup(const String& text)
{
    if (!Contains(text, "&$["))
        return text;
    String result;
    for (const String& piece : Split(text, "&")) {
        const size_t close = piece.find(']');
        if (piece[0] != '$' || close == String::npos) {
            result += piece;
            continue;
        }
        // "$[colour]$text$": the text between the character after "]" and the last character.
        const size_t start = close + 2;
        if (start < piece.size())
            result.append(piece, start, piece.size() - 1 - start);
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Splitting and formatting

StringVector StringUtil::Split(const String& text, const String& delimiters, unsigned maxSplits,
                               bool keepEmpty)
{
    StringVector pieces;
    if (text.empty())
        return pieces;
    pieces.reserve(maxSplits ? maxSplits + 1 : 10);

    unsigned splits = 0;
    size_t start = 0;
    size_t pos;
    do {
        pos = text.find_first_of(delimiters, start);
        if (pos == start) {
            if (keepEmpty)
                pieces.emplace_back();
        } else if (pos == String::npos || (maxSplits && splits == maxSplits)) {
            pieces.push_back(text.substr(start));
            break;
        } else {
            pieces.push_back(text.substr(start, pos - start));
        }
        start = pos + 1;
        if (!keepEmpty)
            start = text.find_first_not_of(delimiters, start);
        ++splits;
    } while (pos != String::npos && start != String::npos);
    return pieces;
}

String StringUtil::Format(const char* format, ...)
{
    constexpr size_t kBufferSize = 4096;
    constexpr size_t kKept = 4092;
    char buffer[kBufferSize] = {};
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, kBufferSize, format, args);
    va_end(args);
    if (written > static_cast<int>(kKept)) {
        std::memcpy(buffer + kKept, "...", 4);
        return String(buffer, kKept + 3);
    }
    return String(buffer);
}

// ---------------------------------------------------------------------------------------------
// Parsing

bool StringUtil::ParseBool(const String& text, bool defaultValue)
{
    const String lower = lowerCopy(text);
    if (lower == "true" || lower == "yes" || lower == "1")
        return true;
    if (lower == "false" || lower == "no" || lower == "0")
        return false;
    return defaultValue;
}

float StringUtil::ParseFloat(const String& text, float defaultValue)
{
    return parseNumber(text, defaultValue);
}

int32_t StringUtil::ParseInt(const String& text, int32_t defaultValue)
{
    return parseNumber(text, defaultValue);
}

int16_t StringUtil::ParseShort(const String& text, int16_t defaultValue)
{
    return parseNumber(text, defaultValue);
}

uint32_t StringUtil::ParseUnsignedInt(const String& text, uint32_t defaultValue)
{
    return parseNumber(text, defaultValue);
}

uint16_t StringUtil::ParseUnsignedShort(const String& text, uint16_t defaultValue)
{
    return parseNumber(text, defaultValue);
}

Vector2 StringUtil::ParseVec2(const String& text)
{
    float f[2];
    return parseFloats(text, f, 2) ? Vector2(f[0], f[1]) : Vector2();
}

Vector3 StringUtil::ParseVec3(const String& text)
{
    float f[3];
    return parseFloats(text, f, 3) ? Vector3(f[0], f[1], f[2]) : Vector3();
}

Vector4 StringUtil::ParseVec4(const String& text)
{
    float f[4];
    return parseFloats(text, f, 4) ? Vector4(f[0], f[1], f[2], f[3]) : Vector4();
}

Color StringUtil::ParseColor(const String& text)
{
    float f[4];
    return parseFloats(text, f, 4) ? Color(f[0], f[1], f[2], f[3]) : Color(0, 0, 0, 1);
}

Quaternion StringUtil::ParseQuaternion(const String& text)
{
    float f[4];
    return parseFloats(text, f, 4) ? Quaternion(f[0], f[1], f[2], f[3]) : Quaternion();
}

Vector2 StringUtil::ParseVec2Braced(const String& text)
{
    Vector2 v;
    std::sscanf(text.c_str(), "{ %g, %g }", &v.x, &v.y);
    return v;
}

StringUtil::Quad StringUtil::ParseQuad(const String& text)
{
    Quad q;
    std::sscanf(text.c_str(), " { { %g , %g } , { %g , %g } , { %g , %g } , { %g , %g } }", &q[0].x, &q[0].y,
                &q[1].x, &q[1].y, &q[2].x, &q[2].y, &q[3].x, &q[3].y);
    return q;
}

Vector2i StringUtil::ParseIntPair(const String& text)
{
    Vector2i v;
    std::sscanf(text.c_str(), "{%d,%d}", &v.x, &v.y);
    return v;
}

bool StringUtil::ParseIntRect(const String& text, Vector2i& position, Vector2i& size)
{
    Vector2i p, s;
    if (std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &p.x, &p.y, &s.x, &s.y) != 4)
        return false;
    position = p;
    size = s;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Printing

String StringUtil::ToString(float value, unsigned short precision, unsigned short width, char fill,
                            bool fixed)
{
    StringStream stream;
    stream.precision(precision);
    stream.width(width);
    stream.fill(fill);
    if (fixed)
        stream.setf(std::ios::fixed, std::ios::floatfield);
    stream << value;
    return stream.str();
}

String StringUtil::ToString(int32_t value, unsigned short width, char fill)
{
    return streamInteger(value, width, fill);
}

String StringUtil::ToString(uint32_t value, unsigned short width, char fill)
{
    return streamInteger(value, width, fill);
}

String StringUtil::ToString(int64_t value, unsigned short width, char fill)
{
    return streamInteger(value, width, fill);
}

String StringUtil::ToString(uint64_t value, unsigned short width, char fill)
{
    return streamInteger(value, width, fill);
}

String StringUtil::ToString(const Vector2& v)
{
    const float f[] = {v.x, v.y};
    return streamFloats(f, 2);
}

String StringUtil::ToString(const Vector3& v)
{
    const float f[] = {v.x, v.y, v.z};
    return streamFloats(f, 3);
}

String StringUtil::ToString(const Vector4& v)
{
    const float f[] = {v.x, v.y, v.z, v.w};
    return streamFloats(f, 4);
}

String StringUtil::ToString(const Color& c)
{
    const float f[] = {c.r, c.g, c.b, c.a};
    return streamFloats(f, 4);
}

String StringUtil::ToString(const Quaternion& q)
{
    const float f[] = {q.w, q.x, q.y, q.z};
    return streamFloats(f, 4);
}

String StringUtil::ToStringBraced(const Vector2& v)
{
    return Format("{%g,%g}", v.x, v.y);
}

String StringUtil::ToStringBraced(const Quad& q)
{
    return Format("{{%g,%g},{%g,%g},{%g,%g},{%g,%g}}", q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x,
                  q[3].y);
}

String StringUtil::ToHexString(uint32_t value)
{
    static const char kDigits[] = "0123456789abcdef";
    String hex(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4)
        hex[i] = kDigits[value & 0xF];
    return hex;
}

const String& StringUtil::BoolToString(bool value, bool yesNo)
{
    if (yesNo)
        return value ? kYes : kNo;
    return value ? kTrue : kFalse;
}

// ---------------------------------------------------------------------------------------------
// Code pages

String StringUtil::Utf8ToLocal(const String& text)
{
    return text;
}

String StringUtil::Utf8ToLocal(const char* text, size_t length)
{
    return text ? String(text, length) : String();
}

String StringUtil::LocalToUtf8(const String& text)
{
    return text;
}

String StringUtil::LocalToUtf8(const char* text, size_t length)
{
    return text ? String(text, length) : String();
}

int StringUtil::HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace ZELK
