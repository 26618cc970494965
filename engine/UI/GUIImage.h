#pragma once

// Images of the engine GUI: named rectangles of an image set's texture, the prepared quads that
// draw them and glyphs, and the image drawer that widgets embed.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Math/Color.h"
#include "Math/Vector2.h"
#include "UI/GUITypes.h"
#include "Util/GUIString.h"
#include "Util/Singleton.h"

namespace ZELK {

class GUIImageset;
class GUIWindow;
class Texture;

// One named rectangle of an image set, in pixels of its texture.
struct GUIImage
{
    GUIString name;
    GUIRect pixels;
    GUIImageset* owner = nullptr;
    // Texture coordinates of the rectangle (0..1).
    GUIRect uv() const;
};

// One prepared image quad: where it goes, which texels, in which colour.
struct ImageBuffer
{
    GUIRect rect;
    GUIRect uv;
    Color colour{1, 1, 1, 1};
    Texture* texture = nullptr;
};

// One prepared glyph quad of a text.
struct FontBuffer
{
    GUIRect rect;
    GUIRect uv;
    Color colour{1, 1, 1, 1};
};

class GUIImageset
{
public:
    explicit GUIImageset(const GUIString& name) : name_(name) {}
    ~GUIImageset();
    const GUIString& getName() const { return name_; }
    // Reads an atlas file: <Imageset imagefile="x.png"><Image name x y width height/></Imageset>,
    // the picture beside the file. False (logged) on a bad file or picture.
    bool loadAtlas(const std::string& path);
    const GUIImage* getImage(const GUIString& name) const;
    Texture* getTexture() const { return texture_; }
    float textureWidth() const { return width_; }
    float textureHeight() const { return height_; }
    size_t imageCount() const { return images_.size(); }

private:
    GUIString name_;
    std::map<GUIString, GUIImage> images_;
    Texture* texture_ = nullptr;
    float width_ = 0, height_ = 0;
};

class GUIImagesetManager : public Singleton<GUIImagesetManager>
{
public:
    GUIImageset* loadAtlas(const GUIString& name, const std::string& path);
    GUIImageset* getImageset(const GUIString& name) const;
    // " set:NAME image:NAME" references; null when either is unknown.
    const GUIImage* resolve(const GUIString& reference) const;

private:
    std::map<GUIString, std::unique_ptr<GUIImageset>> sets_;
};

// An image-set image drawn for a window, by reference text.
class RenderImage
{
public:
    void setImageName(const GUIString& reference);
    const GUIString& getImageName() const { return reference_; }
    Vector2 getImageSize() const;
    void draw(GUIWindow* window, const GUIRect& rect, const Color& colour) const;
    void clear() { reference_ = GUIString(); }

private:
    GUIString reference_;
};

} // namespace ZELK
