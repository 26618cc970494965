#pragma once

#include <cstdint>
#include <string>

#include "Resource/ResourceManager.h"
#include "Util/Singleton.h"

namespace ZELK {

class Texture;

// The engine's named textures. The graphics backend supplies the texture kind.
class TextureManager : public ResourceManager, public Singleton<TextureManager>
{
public:
    TextureManager() = default;
    ~TextureManager() override = default;

    // The named texture with one more use; created (not loaded) when new.
    Texture* createTexture(const std::string& name, uint32_t usage, uint32_t kind = 0);
    // A texture made from pixels, registered under `name`.
    Texture* createManual(const std::string& name, uint32_t textureType, uint16_t format, uint32_t usage,
                          uint32_t width, uint32_t height, uint32_t depth, uint32_t mipmaps,
                          const void* pixels, uint32_t size);
    // A 2D array of `layers` layers with one level; null when the device cannot make one.
    Texture* create2DArray(const std::string& name, uint16_t format, uint32_t usage, uint32_t width,
                           uint32_t height, uint32_t layers);
    void releaseTexture(Texture* texture);

    virtual uint32_t getMaxTextureSize() const = 0;

protected:
    // Makes the backend's texture from pixels.
    virtual Texture* createManualImpl(const std::string& name, uint32_t textureType, uint16_t format,
                                      uint32_t usage, uint32_t width, uint32_t height, uint32_t depth,
                                      uint32_t mipmaps, const void* pixels, uint32_t size) = 0;
    // The two 4x4 default textures, black and white.
    void createDefaultTextures();
};

} // namespace ZELK
