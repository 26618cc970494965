#pragma once

// Text layout: a text broken into lines at line feeds and, with a wrap width, before the word
// (or character, for text without spaces) that would cross it; and the glyph quads of the lines.

#include <vector>

#include "UI/GUIImage.h"
#include "UI/GUITypes.h"
#include "Util/GUIString.h"

namespace ZELK {

class GUIFont;

struct GUITextLine
{
    GUIString::size_type start = 0;
    GUIString::size_type count = 0;
    float width = 0;
};

namespace GUIRenderText {

// wrapWidth <= 0: lines break only at line feeds.
std::vector<GUITextLine> layout(GUIFont& font, const GUIString& text, float wrapWidth);
// Glyph quads of the text placed in the rectangle with the alignments (0 left/top, 1 centre,
// 2 right/bottom).
std::vector<FontBuffer> build(GUIFont& font, const GUIString& text, const GUIRect& rect, int32_t horzAlign,
                              int32_t vertAlign, bool wrap, const Color& colour);

} // namespace GUIRenderText
} // namespace ZELK
