#include "UI/GUIRenderText.h"

#include <cmath>

#include "UI/GUIFont.h"

namespace ZELK {
namespace GUIRenderText {

std::vector<GUITextLine> layout(GUIFont& font, const GUIString& text, float wrapWidth)
{
    std::vector<GUITextLine> lines;
    const GUIString::utf16* u = text.units();
    const GUIString::size_type n = text.length();
    GUITextLine line;
    GUIString::size_type lastSpace = GUIString::npos;
    float widthAtSpace = 0;
    for (GUIString::size_type i = 0; i < n; ++i) {
        if (u[i] == '\n') {
            lines.push_back(line);
            line = GUITextLine{i + 1, 0, 0};
            lastSpace = GUIString::npos;
            continue;
        }
        const float adv = font.getGlyph(u[i]).advance;
        if (wrapWidth > 0 && line.count > 0 && line.width + adv > wrapWidth && u[i] != ' ') {
            if (lastSpace != GUIString::npos) {
                // Break after the last space: the word moves down whole.
                GUITextLine done{line.start, lastSpace - line.start, widthAtSpace};
                lines.push_back(done);
                const GUIString::size_type next = lastSpace + 1;
                float w = 0;
                for (GUIString::size_type k = next; k < i; ++k)
                    w += font.getGlyph(u[k]).advance;
                line = GUITextLine{next, i - next, w};
            } else {
                lines.push_back(line);
                line = GUITextLine{i, 0, 0};
            }
            lastSpace = GUIString::npos;
        }
        if (u[i] == ' ') {
            lastSpace = i;
            widthAtSpace = line.width;
        }
        line.count = i + 1 - line.start;
        line.width += adv;
    }
    lines.push_back(line);
    return lines;
}

std::vector<FontBuffer> build(GUIFont& font, const GUIString& text, const GUIRect& rect, int32_t horzAlign,
                              int32_t vertAlign, bool wrap, const Color& colour)
{
    std::vector<FontBuffer> quads;
    const auto lines = layout(font, text, wrap ? rect.width() : 0.0f);
    const float lineHeight = font.getLineHeight();
    const float total = lineHeight * float(lines.size());
    float y = rect.top;
    if (vertAlign == 1)
        y += std::floor((rect.height() - total) * 0.5f);
    else if (vertAlign == 2)
        y += rect.height() - total;
    for (const GUITextLine& l : lines) {
        float x = rect.left;
        if (horzAlign == 1)
            x += std::floor((rect.width() - l.width) * 0.5f);
        else if (horzAlign == 2)
            x += rect.width() - l.width;
        const float baseline = y + font.getAscender();
        for (GUIString::size_type i = l.start; i < l.start + l.count; ++i) {
            const GUIGlyph& g = font.getGlyph(text.units()[i]);
            if (g.width > 0) {
                const float gx = std::round(x + g.bearingX), gy = std::round(baseline - g.bearingY);
                quads.push_back(FontBuffer{GUIRect(gx, gy, gx + g.width, gy + g.height), g.uv, colour});
            }
            x += g.advance;
        }
        y += lineHeight;
    }
    return quads;
}

} // namespace GUIRenderText
} // namespace ZELK
