#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
    // A texture made from pixels, registered under `name`; an existing texture of that name is
    // returned with one more use and the arguments are ignored. Mip counts above 16 become 16.
    Texture* createManual(const std::string& name, uint32_t textureType, uint16_t format, uint32_t usage,
                          uint32_t width, uint32_t height, uint32_t depth, uint32_t mipmaps,
                          const void* pixels, uint32_t size);
    // A 2D array of `layers` layers with one level; null when the device cannot make one.
    Texture* create2DArray(const std::string& name, uint16_t format, uint32_t usage, uint32_t width,
                           uint32_t height, uint32_t layers);
    // Cube textures are named by their six face files followed by "@@"; a base name N stands for
    // N + "_right.png", "_left.png", "_top.png", "_bottom.png", "_back.png", "_front.png".
    static std::vector<std::string> cubeFaceNames(const std::string& baseName);
    static std::string cubeKey(const std::vector<std::string>& faces);
    // The cube texture of six faces, with one more use when it exists; null when a face does not
    // load (nothing stays registered then).
    Texture* createCubeTextureFromFaces(const std::vector<std::string>& faces, uint32_t usage);
    Texture* createCubeTexture(const std::string& baseName, uint32_t usage);
    // The cube texture kept under name + ".png", with one more use. A cube cut from one image is not
    // something the OpenGL textures can build: a new one is refused with a log line (null) rather
    // than handed out empty.
    Texture* createCubeTextureFromImage(const std::string& name, uint32_t usage);
    // Takes one base name or six (or more, the first six counting) face names; the texture goes
    // only when this was its last use. Lists of two to five names are refused with a log line.
    bool releaseCubeTexture(const std::vector<std::string>& faces);
    void releaseTexture(Texture* texture);
    // Drops one use; the last one removes the texture from the names and deletes it now. False for null.
    bool destroyTexture(Texture* texture);
    // Width and height of the named image: (0, 0) when no texture can be made for the name,
    // (-1, -1) when it does not load.
    std::pair<int32_t, int32_t> getImageWidthAndHeight(const std::string& name);

    // The two 4x4 default textures ("DefaultBlack4x4", "DefaultWhite4x4").
    Texture* getDefaultBlack() const { return mDefaultBlack; }
    Texture* getDefaultWhite() const { return mDefaultWhite; }
    void destroyDefaultTextures();

    virtual uint32_t getMaxTextureSize() const = 0;

protected:
    // Textures may still be in the making on the stream thread when their last use goes.
    bool releasesThroughStream() const override { return true; }
    // Makes the backend's texture from pixels.
    virtual Texture* createManualImpl(const std::string& name, uint32_t textureType, uint16_t format,
                                      uint32_t usage, uint32_t width, uint32_t height, uint32_t depth,
                                      uint32_t mipmaps, const void* pixels, uint32_t size) = 0;
    // The two 4x4 default textures, black and white; true when both exist.
    bool createDefaultTextures();

private:
    Texture* mDefaultBlack = nullptr;
    Texture* mDefaultWhite = nullptr;
};

} // namespace ZELK
