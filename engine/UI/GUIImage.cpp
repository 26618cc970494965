#include "UI/GUIImage.h"

#include <cstdio>
#include <memory>

#include <tinyxml2.h>

#include "Image/Image.h"
#include "Log/Log.h"
#include "Render/Renderer.h"
#include "Render/Texture.h"
#include "UI/GUIWindow.h"

namespace ZELK {

GUIRect GUIImage::uv() const
{
    const float w = owner ? owner->textureWidth() : 0, h = owner ? owner->textureHeight() : 0;
    if (w <= 0 || h <= 0)
        return {};
    return GUIRect(pixels.left / w, pixels.top / h, pixels.right / w, pixels.bottom / h);
}

GUIImageset::~GUIImageset()
{
    delete texture_;
}

bool GUIImageset::loadAtlas(const std::string& path)
{
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        ZELK_LOG_ERROR("[%s] parse error", path.c_str());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("Imageset");
    const char* file = root ? root->Attribute("imagefile") : nullptr;
    if (!file || !*file || file[0] == '/' || std::string(file).find("..") != std::string::npos) {
        ZELK_LOG_ERROR("[%s] has no usable imagefile", path.c_str());
        return false;
    }
    const size_t slash = path.find_last_of('/');
    const std::string picture =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + file;
    std::unique_ptr<Image> image(Image::loadImageFile(picture));
    if (!image) {
        ZELK_LOG_ERROR("[%s] picture %s does not load", path.c_str(), picture.c_str());
        return false;
    }
    width_ = float(image->getWidth());
    height_ = float(image->getHeight());
    if (Renderer* renderer = Renderer::getSingletonPtr())
        texture_ = renderer->createTextureFromImage(*image, 0);
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("Image"); e;
         e = e->NextSiblingElement("Image")) {
        const char* name = e->Attribute("name");
        if (!name)
            continue;
        GUIImage img;
        img.name = name;
        img.owner = this;
        const float x = e->FloatAttribute("x"), y = e->FloatAttribute("y");
        img.pixels = GUIRect(x, y, x + e->FloatAttribute("width"), y + e->FloatAttribute("height"));
        images_[img.name] = img;
    }
    return true;
}

const GUIImage* GUIImageset::getImage(const GUIString& name) const
{
    auto it = images_.find(name);
    return it == images_.end() ? nullptr : &it->second;
}

GUIImageset* GUIImagesetManager::loadAtlas(const GUIString& name, const std::string& path)
{
    auto set = std::make_unique<GUIImageset>(name);
    if (!set->loadAtlas(path))
        return nullptr;
    GUIImageset* raw = set.get();
    sets_[name] = std::move(set);
    return raw;
}

GUIImageset* GUIImagesetManager::getImageset(const GUIString& name) const
{
    auto it = sets_.find(name);
    return it == sets_.end() ? nullptr : it->second.get();
}

const GUIImage* GUIImagesetManager::resolve(const GUIString& reference) const
{
    char set[128] = {0}, image[128] = {0};
    if (std::sscanf(reference.c_str(), " set:%127s image:%127s", set, image) != 2)
        return nullptr;
    const GUIImageset* s = getImageset(set);
    return s ? s->getImage(image) : nullptr;
}

void RenderImage::setImageName(const GUIString& reference)
{
    reference_ = reference;
}

Vector2 RenderImage::getImageSize() const
{
    const GUIImage* img =
        GUIImagesetManager::Instance() ? GUIImagesetManager::Instance()->resolve(reference_) : nullptr;
    return img ? Vector2(img->pixels.width(), img->pixels.height()) : Vector2(0, 0);
}

void RenderImage::draw(GUIWindow* window, const GUIRect& rect, const Color& colour) const
{
    const GUIImage* img =
        GUIImagesetManager::Instance() ? GUIImagesetManager::Instance()->resolve(reference_) : nullptr;
    if (img && img->owner->getTexture())
        window->DrawQuad(rect, img->owner->getTexture(), img->uv(), colour);
}

} // namespace ZELK
