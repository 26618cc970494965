#include "UI/GUIPropertyText.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace ZELK {
namespace GUIPropertyText {

namespace {

std::vector<std::string> tokens(const GUIString& text)
{
    std::vector<std::string> out;
    std::string cur;
    for (const char* p = text.c_str(); *p; ++p) {
        if (*p == ',' || *p == ' ') {
            if (!cur.empty())
                out.push_back(cur), cur.clear();
        } else
            cur += *p;
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

template <class T> T streamRead(const char* text)
{
    std::istringstream in(text);
    T v{};
    if (!(in >> v))
        return T{};
    return v;
}

} // namespace

bool toBool(const GUIString& text)
{
    const char* t = text.c_str();
    return strcasecmp(t, "true") == 0 || strcasecmp(t, "yes") == 0 || strcmp(t, "1") == 0;
}

int32_t toInt(const GUIString& text)
{
    return streamRead<int32_t>(text.c_str());
}
float toFloat(const GUIString& text)
{
    return streamRead<float>(text.c_str());
}

void toFloats(const GUIString& text, float* out, int n)
{
    const auto t = tokens(text);
    for (int i = 0; i < n; ++i)
        out[i] = int(t.size()) == n ? streamRead<float>(t[i].c_str()) : 0.0f;
}

Color toColor(const GUIString& text)
{
    if (tokens(text).size() != 4)
        return Color(0, 0, 0, 1);
    float v[4];
    toFloats(text, v, 4);
    return Color(v[0], v[1], v[2], v[3]);
}

UDim toUDim(const GUIString& text)
{
    float v[2] = {0, 0};
    std::sscanf(text.c_str(), "{ %g , %g }", &v[0], &v[1]);
    return UDim(v[0], v[1]);
}

URect toURect(const GUIString& text)
{
    float v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::sscanf(text.c_str(), " { { %g , %g } , { %g , %g } , { %g , %g } , { %g , %g } }", &v[0], &v[1],
                &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    URect r;
    r.min = UVector2(UDim(v[0], v[1]), UDim(v[2], v[3]));
    r.max = UVector2(UDim(v[4], v[5]), UDim(v[6], v[7]));
    return r;
}

int32_t toKeyword(const GUIString& text, const char* const* words, int32_t count, int32_t fallback)
{
    for (int32_t i = 0; i < count; ++i)
        if (text == words[i])
            return i;
    return fallback;
}

GUIString fromBool(bool v)
{
    return GUIString(v ? "true" : "false");
}
GUIString fromInt(int32_t v)
{
    return GUIString(std::to_string(v).c_str());
}

GUIString fromFloat(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return GUIString(buf);
}

GUIString fromFloats(const float* v, int n)
{
    std::string s;
    char buf[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, i ? " %g" : "%g", v[i]);
        s += buf;
    }
    return GUIString(s.c_str());
}

GUIString fromColor(const Color& c)
{
    const float v[4] = {c.r, c.g, c.b, c.a};
    return fromFloats(v, 4);
}

GUIString fromUDim(const UDim& d)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "{%g,%g}", d.scale, d.offset);
    return GUIString(buf);
}

GUIString fromURect(const URect& r)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "{{%g,%g},{%g,%g},{%g,%g},{%g,%g}}", r.min.x.scale, r.min.x.offset,
                  r.min.y.scale, r.min.y.offset, r.max.x.scale, r.max.x.offset, r.max.y.scale,
                  r.max.y.offset);
    return GUIString(buf);
}

} // namespace GUIPropertyText
} // namespace ZELK
