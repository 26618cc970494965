#pragma once

// Fonts of the engine GUI: FreeType faces rendered at one pixel size into a glyph atlas shared by
// every font, looked up by name through the font manager.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UI/GUITypes.h"
#include "Util/GUIString.h"
#include "Util/Singleton.h"

namespace ZELK {

class Texture;

// One rendered glyph: metrics in pixels and its place in the atlas (texture coordinates 0..1).
struct GUIGlyph
{
    float advance = 0;
    float bearingX = 0, bearingY = 0;
    float width = 0, height = 0;
    GUIRect uv;
};

// Grey glyph images packed in rows into one RGBA page (white, coverage in alpha), uploaded to a
// texture when a renderer runs.
class GUIGlyphAtlas
{
public:
    static constexpr uint32_t kSize = 1024;

    GUIGlyphAtlas();
    ~GUIGlyphAtlas();
    // Copies a w x h coverage image in; false when the page is full.
    bool add(const uint8_t* coverage, uint32_t w, uint32_t h, uint32_t pitch, GUIRect& uv);
    // The texture with every glyph added so far (null without a renderer).
    Texture* texture();

private:
    std::vector<uint8_t> pixels_;
    uint32_t penX_ = 1, penY_ = 1, rowHeight_ = 0;
    Texture* texture_ = nullptr;
    bool dirty_ = true;
};

class GUIFont
{
public:
    virtual ~GUIFont() = default;
    const GUIString& getName() const { return name_; }
    float getLineHeight() const { return lineHeight_; }
    float getAscender() const { return ascender_; }
    // The glyph of a code point; a missing one answers the glyph of '?' or an empty glyph.
    virtual const GUIGlyph& getGlyph(uint32_t codePoint) = 0;
    virtual Texture* getTexture() = 0;
    float getTextExtent(const GUIString& text);

protected:
    explicit GUIFont(const GUIString& name) : name_(name) {}
    GUIString name_;
    float lineHeight_ = 0;
    float ascender_ = 0;
};

class GUIFontManager : public Singleton<GUIFontManager>
{
public:
    GUIFontManager();
    ~GUIFontManager() override;

    // Opens a TrueType or OpenType file at a size in points (96 dpi); a font that does not open
    // is not registered (logged) and the answer is null.
    GUIFont* createFreeTypeFont(const GUIString& name, const std::string& path, float pointSize);
    GUIFont* getFont(const GUIString& name) const;
    // Reads a font configuration: {"Fonts": [{"Name", "File", "Size"}]}; file names relative to
    // `folder`. The number of fonts registered.
    int32_t loadConfig(const std::string& jsonPath, const std::string& folder);
    GUIGlyphAtlas& atlas() { return *atlas_; }

private:
    struct Library;
    std::unique_ptr<Library> library_;
    std::unique_ptr<GUIGlyphAtlas> atlas_;
    std::map<GUIString, std::unique_ptr<GUIFont>> fonts_;
};

} // namespace ZELK
