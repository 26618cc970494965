#pragma once

// Text operations on engine strings. Engine strings are byte strings holding UTF-8; every
// operation works on bytes, and case changes go through the C runtime's per-byte tolower/toupper.

#include "Math/Color.h"
#include "Math/Quaternion.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"
#include "Memory/MemoryAllocatorConfig.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZELK {

class StringUtil
{
public:
    // Four corner points, as written in layout files.
    using Quad = std::array<Vector2, 4>;

    static const String BLANK;

    // Comparison, search, case.

    // False for an empty or longer prefix. With lowerCase the text is lower-cased before the
    // comparison; the prefix never is.
    static bool StartWith(const String& text, const String& prefix, bool lowerCase = true);
    static bool EndWith(const String& text, const String& suffix);
    static bool Equal(const String& a, const String& b, bool caseSensitive = true);
    static bool Contains(const String& text, const String& part);
    // 0..15 for a hexadecimal digit of either case, -1 otherwise.
    static int HexDigitValue(char c);
    static void ToLowerCase(String& text);
    static void ToUpperCase(String& text);

    // Editing.

    // Every occurrence, left to right; inserted text is not searched again.
    static String Replace(const String& text, const String& from, const String& to);
    // False when from equals to or does not occur (an empty from occurs at the start).
    static bool ReplaceFirst(String& text, const String& from, const String& to);
    // Bytes after the first 0 byte are copied unchanged.
    static String ReplaceChar(const String& text, char from, char to);
    // The copy ends at the first 0 byte.
    static String RemoveChar(const String& text, char character);
    static void Trim(String& text, bool left = true, bool right = true, const String& delimiters = " \t\r\n");
    // Removes a leading UTF-8 byte order mark; true when there was one.
    static bool StripUTF8BOM(String& text);
    static String RemoveUTF8BOM(const String& text);
    // At the last "."; without one, base is the whole text and the extension empty.
    static void SplitFileExtension(const String& name, String& base, String& extension);
    // Drops the colour markup "&$[...]$text$&" around text.
    static String RemoveMarkup(const String& text);

    // Splitting and formatting.

    // maxSplits 0 means no limit. Without keepEmpty, runs of delimiters and delimiters at either
    // end give no pieces.
    static StringVector Split(const String& text, const String& delimiters = "\t\n ", unsigned maxSplits = 0,
                              bool keepEmpty = false);
    // printf into 4,096 bytes; a longer text is cut to 4,092 characters followed by "...".
    static String Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Parsing; failures give the default.

    // "true", "yes", "1" and "false", "no", "0", whole words in any case.
    static bool ParseBool(const String& text, bool defaultValue = false);
    static float ParseFloat(const String& text, float defaultValue = 0.0f);
    static int32_t ParseInt(const String& text, int32_t defaultValue = 0);
    static int16_t ParseShort(const String& text, int16_t defaultValue = 0);
    static uint32_t ParseUnsignedInt(const String& text, uint32_t defaultValue = 0);
    static uint16_t ParseUnsignedShort(const String& text, uint16_t defaultValue = 0);
    // Blank- or comma-separated floats, exactly as many as the type has.
    static Vector2 ParseVec2(const String& text);
    static Vector3 ParseVec3(const String& text);
    static Vector4 ParseVec4(const String& text);
    static Color ParseColor(const String& text);
    static Quaternion ParseQuaternion(const String& text);
    // Braced forms "{x,y}", "{{x,y},{x,y},{x,y},{x,y}}", "{a,b}", "{{x,y},{w,h}}".
    static Vector2 ParseVec2Braced(const String& text);
    static Quad ParseQuad(const String& text);
    static Vector2i ParseIntPair(const String& text);
    // True when all four numbers were read; the outputs are then set.
    static bool ParseIntRect(const String& text, Vector2i& position, Vector2i& size);

    // Printing.

    static String ToString(float value, unsigned short precision = 6, unsigned short width = 0,
                           char fill = ' ', bool fixed = false);
    static String ToString(int32_t value, unsigned short width = 0, char fill = ' ');
    static String ToString(uint32_t value, unsigned short width = 0, char fill = ' ');
    static String ToString(int64_t value, unsigned short width = 0, char fill = ' ');
    static String ToString(uint64_t value, unsigned short width = 0, char fill = ' ');
    // Blank-separated components in stored order.
    static String ToString(const Vector2& v);
    static String ToString(const Vector3& v);
    static String ToString(const Vector4& v);
    static String ToString(const Color& c);
    static String ToString(const Quaternion& q);
    static String ToStringBraced(const Vector2& v);
    static String ToStringBraced(const Quad& quad);
    // Eight lower-case hexadecimal digits.
    static String ToHexString(uint32_t value);
    static const String& BoolToString(bool value, bool yesNo = false);

    // Code pages. The program runs with UTF-8 as its local code page, so these keep the text.
    static String Utf8ToLocal(const String& text);
    static String Utf8ToLocal(const char* text, size_t length);
    static String LocalToUtf8(const String& text);
    static String LocalToUtf8(const char* text, size_t length);
};

} // namespace ZELK
