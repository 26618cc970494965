#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Texture.h"
#include "Render/TextureManager.h"

namespace ZELK {

class BaseThreadEvent;
class Image;

// The OpenGL texture: recognises compressed containers in the bytes read from disk or decodes
// them as an image, limits and converts decoded images, and owns the GL texture object. Decoding
// and conversion may run on the stream thread; every GL call runs on the main thread.
class GLES2Texture : public Texture
{
public:
    // One image for glTexImage2D / glCompressedTexImage2D.
    struct GLES2Info
    {
        uint32_t face = 0, level = 0;
        uint32_t internalFormat = 0, width = 0, height = 0, border = 0, format = 0, type = 0;
        std::vector<uint8_t> pixels; // empty: GL allocates storage only
    };
    // A 2D creation: the description and the source levels, then the levels staged for GL.
    struct Texture2D
    {
        uint16_t format = 0;
        uint32_t usage = 0;
        uint32_t width = 0, height = 0, mipmaps = 1;
        std::vector<uint8_t> pixels;
        std::vector<GLES2Info> staged;
    };
    // A sub-image write waiting for the texture to become ready.
    struct SubTex2D
    {
        uint32_t level;
        float rect[4];
        std::vector<uint8_t> pixels;
    };

    GLES2Texture(const std::string& name, uint32_t kind);
    // A texture made from pixels (`pixels` may be null: storage only).
    GLES2Texture(const std::string& name, uint32_t textureType, uint16_t format, uint32_t usage,
                 uint32_t width, uint32_t height, uint32_t depth, uint32_t mipmaps, const void* pixels,
                 uint32_t size);
    ~GLES2Texture() override;

    static uint32_t targetOf(uint32_t textureType);

    const std::string& getName() const override { return mConstructionName; }
    bool updateSubTex2D(uint32_t level, const float rect[4], const void* pixels,
                        bool generateMipmaps) override;
    bool updateSubTex2DArray(uint32_t layer, uint32_t level, const float rect[4], uint16_t format,
                             const void* pixels) override;
    bool readPixels(std::vector<uint8_t>& buffer) override;
    uint32_t getHandle() const override { return mGLName; }
    void setDebugLabel(const std::string& text) override;
    bool isReady() const override { return mReady != 0; }
    // Switches the half-resolution companion on (created through the texture manager under this
    // name followed by "(autoLod)") or off (released).
    void setAutoLod(bool on) override;
    Texture* getLodCompanion() const { return mLodCompanion; }
    uint64_t getExtraSize() const override;
    bool create2D(uint16_t format, uint32_t usage, uint32_t width, uint32_t height, uint32_t mipmaps,
                  const void* pixels, uint32_t size, bool synchronous) override;
    bool create2DArray(uint16_t format, uint32_t usage, uint32_t width, uint32_t height,
                       uint32_t layers) override;
    // Loads the six faces now and uploads them as RGBA8.
    bool createCubeFromFaces(const std::vector<std::string>& faces) override;

    // Converts the source levels of a payload into GL levels (any thread: touches only the payload).
    static bool create2DProcess(Texture2D& payload);

protected:
    bool prepareImpl() override;
    bool loadImpl() override;
    void unloadImpl() override;

private:
    bool parseTextureData();
    bool parseContainer();
    bool limitTextureSize(Image* image);
    bool create2DRespond(Texture2D& payload);
    bool uploadCompressed();
    bool compressedLevel(uint32_t level, uint32_t width, uint32_t height, const uint8_t* data, uint32_t size);
    void cancelPending2D();
    void deleteGLTexture();
    void bind(uint32_t target, uint32_t name);

    uint8_t mReady = 1;
    BaseThreadEvent* mPending2D = nullptr;
    std::vector<GLES2Info> mStagedLevels;
    std::vector<SubTex2D> mQueuedSubUpdates;
    uint32_t mGLName = 0;
    uint32_t mEtcPairOffset = 0;
    std::string mConstructionName;
    // Set while the texture lives; a queued creation checks it before touching the texture.
    std::shared_ptr<GLES2Texture*> mAlive;
};

// The OpenGL texture manager: makes GLES2Texture objects and the two default textures.
class GLES2TextureManager : public TextureManager
{
public:
    GLES2TextureManager();
    // Queried once on the GL thread: containers are checked against it on the stream thread.
    uint32_t getMaxTextureSize() const override { return mMaxTextureSize; }

protected:
    Resource* createImpl(const std::string& name, uint32_t option) override;
    Texture* createManualImpl(const std::string& name, uint32_t textureType, uint16_t format, uint32_t usage,
                              uint32_t width, uint32_t height, uint32_t depth, uint32_t mipmaps,
                              const void* pixels, uint32_t size) override;

private:
    uint32_t mMaxTextureSize = 0;
};

} // namespace ZELK
