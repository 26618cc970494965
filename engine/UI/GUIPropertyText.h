#pragma once

// The text forms of window property values, shared by every window kind and the layout files.

#include <cstdint>

#include "Math/Color.h"
#include "Math/Vector2.h"
#include "UI/GUITypes.h"
#include "Util/GUIString.h"

namespace ZELK {
namespace GUIPropertyText {

bool toBool(const GUIString& text);
int32_t toInt(const GUIString& text);
float toFloat(const GUIString& text);
// Exactly four numbers split at commas and spaces, else (0, 0, 0, 1).
Color toColor(const GUIString& text);
// Exactly n numbers, else all zero; writes n floats.
void toFloats(const GUIString& text, float* out, int n);
UDim toUDim(const GUIString& text);
URect toURect(const GUIString& text);
// Keyword index in the list, or `fallback`.
int32_t toKeyword(const GUIString& text, const char* const* words, int32_t count, int32_t fallback);

GUIString fromBool(bool v);
GUIString fromInt(int32_t v);
GUIString fromFloat(float v);
GUIString fromColor(const Color& c);
GUIString fromFloats(const float* v, int n);
GUIString fromUDim(const UDim& d);
GUIString fromURect(const URect& r);

inline constexpr const char* kVertWords[] = {"Top", "Centre", "Bottom"};
inline constexpr const char* kHorzWords[] = {"Left", "Centre", "Right"};
inline constexpr const char* kStretchWords[] = {"None", "TopBottom", "LeftRight", "NineGrid"};
inline constexpr const char* kMirrorWords[] = {"None", "Horizontal", "Vertical"};

} // namespace GUIPropertyText
} // namespace ZELK
