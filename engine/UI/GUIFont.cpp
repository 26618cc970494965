#include "UI/GUIFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <iterator>

#include <rapidjson/document.h>

#include "Image/PixelFormat.h"
#include "Log/Log.h"
#include "Render/Renderer.h"
#include "Render/Texture.h"
#include "Util/Buffer.h"

namespace ZELK {

GUIGlyphAtlas::GUIGlyphAtlas() : pixels_(size_t(kSize) * kSize * 4, 0)
{
    for (size_t i = 0; i < pixels_.size(); i += 4)
        pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
}

GUIGlyphAtlas::~GUIGlyphAtlas()
{
    delete texture_;
}

bool GUIGlyphAtlas::add(const uint8_t* coverage, uint32_t w, uint32_t h, uint32_t pitch, GUIRect& uv)
{
    if (w + 2 > kSize || h + 2 > kSize)
        return false;
    if (penX_ + w + 1 > kSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kSize)
        return false;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            pixels_[((size_t(penY_) + y) * kSize + penX_ + x) * 4 + 3] = coverage[size_t(y) * pitch + x];
    const float s = 1.0f / float(kSize);
    uv = GUIRect(penX_ * s, penY_ * s, (penX_ + w) * s, (penY_ + h) * s);
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    dirty_ = true;
    return true;
}

Texture* GUIGlyphAtlas::texture()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer)
        return nullptr;
    if (!texture_) {
        texture_ = renderer->createTexture2D(PF_RGBA8_UNORM, 0, kSize, kSize, 1,
                                             Buffer(uint32_t(pixels_.size()), pixels_.data(), false));
        dirty_ = false;
    } else if (dirty_) {
        const float rect[4] = {0, 0, float(kSize), float(kSize)};
        texture_->updateSubTex2D(0, rect, pixels_.data(), false);
        dirty_ = false;
    }
    return texture_;
}

float GUIFont::getTextExtent(const GUIString& text)
{
    float w = 0;
    for (GUIString::size_type i = 0; i < text.length(); ++i)
        w += getGlyph(text.units()[i]).advance;
    return w;
}

struct GUIFontManager::Library
{
    FT_Library ft = nullptr;
    Library() { FT_Init_FreeType(&ft); }
    ~Library()
    {
        if (ft)
            FT_Done_FreeType(ft);
    }
};

namespace {

class GUIFreeTypeFont : public GUIFont
{
public:
    GUIFreeTypeFont(const GUIString& name, GUIGlyphAtlas& atlas) : GUIFont(name), atlas_(atlas) {}
    ~GUIFreeTypeFont() override
    {
        if (face_)
            FT_Done_Face(face_);
    }

    bool open(FT_Library lib, const std::string& path, float pointSize)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (bytes_.empty() || FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(bytes_.data()),
                                                 FT_Long(bytes_.size()), 0, &face_))
            return false;
        if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) ||
            FT_Set_Char_Size(face_, 0, FT_F26Dot6(pointSize * 64.0f), 96, 96))
            return false;
        lineHeight_ = float(face_->size->metrics.height) / 64.0f;
        ascender_ = float(face_->size->metrics.ascender) / 64.0f;
        return true;
    }

    const GUIGlyph& getGlyph(uint32_t cp) override
    {
        auto it = glyphs_.find(cp);
        if (it != glyphs_.end())
            return it->second;
        GUIGlyph& g = glyphs_[cp];
        if (FT_Load_Char(face_, cp, FT_LOAD_RENDER))
            return g;
        const FT_GlyphSlot slot = face_->glyph;
        g.advance = float(slot->advance.x) / 64.0f;
        g.bearingX = float(slot->bitmap_left);
        g.bearingY = float(slot->bitmap_top);
        const FT_Bitmap& bm = slot->bitmap;
        std::vector<uint8_t> grey(size_t(bm.width) * bm.rows);
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            for (uint32_t y = 0; y < bm.rows; ++y)
                std::copy_n(bm.buffer + ptrdiff_t(y) * bm.pitch, bm.width,
                            grey.begin() + size_t(y) * bm.width);
        } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (uint32_t y = 0; y < bm.rows; ++y)
                for (uint32_t x = 0; x < bm.width; ++x)
                    grey[size_t(y) * bm.width + x] =
                        (bm.buffer[ptrdiff_t(y) * bm.pitch + x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
        } else {
            // Colour and LCD bitmaps are not drawn: the glyph keeps its advance and shows nothing.
            ZELK_LOG_WARNING("font %s: glyph %u has an unsupported pixel mode %d", name_.c_str(), cp,
                             int(bm.pixel_mode));
            return g;
        }
        if (bm.width && bm.rows && atlas_.add(grey.data(), bm.width, bm.rows, bm.width, g.uv)) {
            g.width = float(bm.width);
            g.height = float(bm.rows);
        }
        return g;
    }

    Texture* getTexture() override { return atlas_.texture(); }

private:
    GUIGlyphAtlas& atlas_;
    std::string bytes_;
    FT_Face face_ = nullptr;
    std::map<uint32_t, GUIGlyph> glyphs_;
};

} // namespace

GUIFontManager::GUIFontManager()
    : library_(std::make_unique<Library>()), atlas_(std::make_unique<GUIGlyphAtlas>())
{
}

GUIFontManager::~GUIFontManager() = default;

GUIFont* GUIFontManager::createFreeTypeFont(const GUIString& name, const std::string& path, float pointSize)
{
    auto font = std::make_unique<GUIFreeTypeFont>(name, *atlas_);
    if (!library_->ft || !font->open(library_->ft, path, pointSize)) {
        ZELK_LOG_ERROR("font %s: cannot open %s", name.c_str(), path.c_str());
        return nullptr;
    }
    GUIFont* raw = font.get();
    fonts_[name] = std::move(font);
    return raw;
}

GUIFont* GUIFontManager::getFont(const GUIString& name) const
{
    auto it = fonts_.find(name);
    return it == fonts_.end() ? nullptr : it->second.get();
}

int32_t GUIFontManager::loadConfig(const std::string& jsonPath, const std::string& folder)
{
    std::ifstream in(jsonPath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("Fonts") || !doc["Fonts"].IsArray()) {
        ZELK_LOG_ERROR("[%s] parse error", jsonPath.c_str());
        return 0;
    }
    int32_t count = 0;
    for (const auto& f : doc["Fonts"].GetArray()) {
        if (!f.IsObject() || !f.HasMember("Name") || !f["Name"].IsString() || !f.HasMember("File") ||
            !f["File"].IsString() || !f.HasMember("Size") || !f["Size"].IsNumber())
            continue;
        const std::string file = f["File"].GetString();
        // Font files come from the configuration's own folder only.
        if (file.empty() || file[0] == '/' || file.find("..") != std::string::npos)
            continue;
        if (createFreeTypeFont(f["Name"].GetString(), folder + "/" + file, f["Size"].GetFloat()))
            ++count;
    }
    return count;
}

} // namespace ZELK
