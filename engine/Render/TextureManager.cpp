#include "Render/TextureManager.h"

#include "Image/PixelFormat.h"
#include "Object/Root.h"
#include "Render/Texture.h"

#include <cstdio>
#include <vector>

namespace ZELK {

Texture* TextureManager::createTexture(const std::string& name, uint32_t usage, uint32_t kind)
{
    Texture* texture = static_cast<Texture*>(createResource(name, kind));
    if (texture)
        texture->setUsage(usage);
    return texture;
}

Texture* TextureManager::createManual(const std::string& name, uint32_t textureType, uint16_t format,
                                      uint32_t usage, uint32_t width, uint32_t height, uint32_t depth,
                                      uint32_t mipmaps, const void* pixels, uint32_t size)
{
    Texture* texture =
        createManualImpl(name, textureType, format, usage, width, height, depth, mipmaps, pixels, size);
    if (!texture)
        return nullptr;
    if (!addResource(name, texture)) {
        delete texture;
        return nullptr;
    }
    if (Root* root = Root::getSingletonPtr())
        if (root->render.enableTextureStatistics)
            root->render.textureMemory += texture->getUploadedBytes();
    return texture;
}

Texture* TextureManager::create2DArray(const std::string& name, uint16_t format, uint32_t usage,
                                       uint32_t width, uint32_t height, uint32_t layers)
{
    Texture* texture = createManualImpl(name, Texture::TEX_TYPE_2D_ARRAY, format, usage, width, height,
                                        layers, 1, nullptr, 0);
    if (!texture)
        return nullptr;
    if (!texture->create2DArray(format, usage, width, height, layers) || !addResource(name, texture)) {
        delete texture;
        return nullptr;
    }
    return texture;
}

void TextureManager::releaseTexture(Texture* texture)
{
    releaseResource(texture, false);
}

void TextureManager::createDefaultTextures()
{
    const struct
    {
        const char* name;
        uint8_t value;
    } defaults[] = {{"Black", 0}, {"White", 0xFF}};
    for (const auto& d : defaults) {
        char name[64];
        std::snprintf(name, sizeof name, "Default%s%dx%d", d.name, 4, 4);
        const std::vector<uint8_t> pixels(4 * 4 * 4, d.value);
        createManual(name, Texture::TEX_TYPE_2D, PF_RGBA8_UNORM, 0x26, 4, 4, 1, 1, pixels.data(),
                     uint32_t(pixels.size()));
    }
}

} // namespace ZELK
