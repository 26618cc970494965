#include "Render/TextureManager.h"

#include "Image/PixelFormat.h"
#include "Log/Log.h"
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
    if (Resource* existing = getByName(name)) {
        existing->addRef();
        return static_cast<Texture*>(existing);
    }
    if (mipmaps > Texture::kMaxMipmaps) {
        ZELK_LOG_ERROR("Over the max support mipmaps, using the max mipmaps num.");
        mipmaps = Texture::kMaxMipmaps;
    }
    mipmaps = mipmaps ? mipmaps : 1;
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

std::vector<std::string> TextureManager::cubeFaceNames(const std::string& baseName)
{
    std::vector<std::string> faces;
    for (const char* side : {"_right.png", "_left.png", "_top.png", "_bottom.png", "_back.png", "_front.png"})
        faces.push_back(baseName + side);
    return faces;
}

std::string TextureManager::cubeKey(const std::vector<std::string>& faces)
{
    std::string key;
    for (size_t i = 0; i < 6 && i < faces.size(); ++i)
        key += faces[i];
    return key + "@@";
}

Texture* TextureManager::createCubeTextureFromFaces(const std::vector<std::string>& faces, uint32_t usage)
{
    if (faces.size() < 6) {
        ZELK_LOG_ERROR("ZELK::TextureManager::createCubeTextureFromFaces: %zu face names, six are needed",
                       faces.size());
        return nullptr;
    }
    const std::string key = cubeKey(faces);
    if (Resource* existing = getByName(key)) {
        existing->addRef();
        return static_cast<Texture*>(existing);
    }
    Texture* texture = createTexture(key, usage);
    if (!texture)
        return nullptr;
    if (!texture->createCubeFromFaces(std::vector<std::string>(faces.begin(), faces.begin() + 6))) {
        destroyTexture(texture);
        return nullptr;
    }
    return texture;
}

Texture* TextureManager::createCubeTexture(const std::string& baseName, uint32_t usage)
{
    return createCubeTextureFromFaces(cubeFaceNames(baseName), usage);
}

Texture* TextureManager::createCubeTextureFromImage(const std::string& name, uint32_t /*usage*/)
{
    const std::string key = name + ".png";
    if (Resource* existing = getByName(key)) {
        existing->addRef();
        return static_cast<Texture*>(existing);
    }
    ZELK_LOG_ERROR(
        "ZELK::TextureManager::createCubeTextureFromImage: %s: a cube texture needs six face images",
        key.c_str());
    return nullptr;
}

bool TextureManager::releaseCubeTexture(const std::vector<std::string>& faces)
{
    if (faces.empty() || (faces.size() > 1 && faces.size() < 6)) {
        ZELK_LOG_ERROR("ZELK::TextureManager::releaseCubeTexture: %zu face names; give one base name or six "
                       "faces",
                       faces.size());
        return false;
    }
    Resource* texture = getByName(cubeKey(faces.size() == 1 ? cubeFaceNames(faces[0]) : faces));
    if (!texture || texture->getRefCount() != 1)
        return false;
    destroyTexture(static_cast<Texture*>(texture));
    return true;
}

void TextureManager::releaseTexture(Texture* texture)
{
    releaseResource(texture, false);
}

bool TextureManager::destroyTexture(Texture* texture)
{
    if (!texture)
        return false;
    releaseResource(texture, false);
    return true;
}

std::pair<int32_t, int32_t> TextureManager::getImageWidthAndHeight(const std::string& name)
{
    Texture* texture = createTexture(name, 36);
    if (!texture)
        return {0, 0};
    std::pair<int32_t, int32_t> size(-1, -1);
    if (texture->load())
        size = {int32_t(texture->getWidth()), int32_t(texture->getHeight())};
    releaseResource(texture, true);
    return size;
}

void TextureManager::destroyDefaultTextures()
{
    releaseResource(mDefaultBlack, true);
    releaseResource(mDefaultWhite, true);
    mDefaultBlack = mDefaultWhite = nullptr;
}

bool TextureManager::createDefaultTextures()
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
        Texture* texture = createManual(name, Texture::TEX_TYPE_2D, PF_RGBA8_UNORM, 0x26, 4, 4, 1, 1,
                                        pixels.data(), uint32_t(pixels.size()));
        (d.value ? mDefaultWhite : mDefaultBlack) = texture;
    }
    return mDefaultBlack && mDefaultWhite;
}

} // namespace ZELK
