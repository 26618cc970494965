#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Image/PixelFormat.h"
#include "Resource/ObjectStat.h"
#include "Resource/Resource.h"

namespace ZELK {

class SamplerState;

// A named texture resource: its description (kind, pixel format, size, mip levels, usage), the
// bytes of its source file between reading and uploading, and its memory accounting. The graphics
// backend parses the bytes and owns the GPU object.
class Texture : public Resource, public ObjectStat
{
public:
    enum TextureType : uint32_t
    {
        TEX_TYPE_2D = 1,
        TEX_TYPE_CUBE_MAP = 3,
        TEX_TYPE_2D_ARRAY = 4
    };
    // Container recognised in the bytes read from disk.
    enum FileKind : uint32_t
    {
        FK_ETC_PAIR = 1,
        FK_PVR = 2,
        FK_DDS_DXT = 3,
        FK_DDS_ATC = 4,
        FK_KTX = 5,
        FK_IMAGE = 6
    };
    // Usage bit that asks for generated mipmaps.
    static constexpr uint32_t TU_AUTOMIPMAP = 0x20;
    static constexpr uint32_t kMaxMipmaps = 16;

    // A texture read by name (resource kind archive or plain path).
    Texture(const std::string& name, uint32_t kind);
    // A texture made from pixels.
    Texture(uint32_t textureType, uint16_t format, uint32_t usage, uint32_t width, uint32_t height,
            uint32_t depth, uint32_t mipmaps);
    ~Texture() override;

    virtual void setStoredFlag(uint8_t flag) { mStoredFlag = flag; }
    virtual void setAutoLod(bool on) { mAutoLod = on; }
    virtual bool updateSubTex2D(uint32_t level, const float rect[4], const void* pixels,
                                bool generateMipmaps) = 0;
    virtual bool updateSubTex2DArray(uint32_t layer, uint32_t level, const float rect[4], uint16_t format,
                                     const void* pixels) = 0;
    // Reads level 0 back as RGBA bytes.
    virtual bool readPixels(std::vector<uint8_t>& buffer) { return false; }
    // Writes level 0 to an uncompressed TGA file (a debugging aid).
    virtual bool saveToTGA(const std::string& path);
    // Gives the texture a sampling; a different one is applied at once on `unit` (-1 keeps the
    // active unit).
    virtual void setSamplerState(const std::shared_ptr<SamplerState>& sampler, int32_t unit);
    virtual bool recreate2D(uint16_t format, uint32_t usage, uint32_t width, uint32_t height,
                            uint32_t mipmaps, const void* pixels, uint32_t size);
    // A cube map from six face images in the order +x, -x, +y, -y, +z, -z (right, left, top,
    // bottom, back, front); all faces must be square and of one size. False where the back end
    // has no cube maps or a face does not load.
    virtual bool createCubeFromFaces(const std::vector<std::string>& faces)
    {
        (void)faces;
        return false;
    }
    // Waits for the downloads of these files too (a texture made of several files): each name
    // with a download in progress tells this texture when it ends.
    virtual void waitForDownloads(const std::vector<std::string>& names);
    virtual uint32_t getHandle() const = 0;
    virtual void setDebugLabel(const std::string& text) = 0;
    bool isReady() const override { return true; }
    virtual bool create2D(uint16_t format, uint32_t usage, uint32_t width, uint32_t height, uint32_t mipmaps,
                          const void* pixels, uint32_t size, bool synchronous)
    {
        return false;
    }
    virtual bool create2DArray(uint16_t format, uint32_t usage, uint32_t width, uint32_t height,
                               uint32_t layers)
    {
        return false;
    }

    uint32_t getTextureType() const { return mTextureType; }
    uint16_t getFormat() const { return mFormat; }
    uint32_t getUsage() const { return mUsage; }
    void setUsage(uint32_t usage) { mUsage = usage; }
    uint32_t getWidth() const { return mWidth; }
    uint32_t getHeight() const { return mHeight; }
    uint32_t getDepth() const { return mDepth; }
    uint32_t getNumMipmaps() const { return mMipmaps; }
    uint32_t getDataSize() const { return mDataSize; }
    bool hasMemoryCopy() const { return mMemoryCopy != nullptr; }
    uint32_t getFileKind() const { return mFileKind; }
    bool isCompressed() const { return mCompressed != 0; }
    uint32_t getUploadedBytes() const { return mUploadedBytes; }
    const std::string& getFileName() const { return mFileName; }
    const std::string& getResolvedFileName() const { return mResolvedFileName; }
    bool isOrigin() const { return mOrigin != 0; }
    bool isCreated() const { return mCreated != 0; }
    const std::shared_ptr<SamplerState>& getSamplerState() const { return mSampler; }

    // The object plus the source bytes it holds between reading and uploading.
    uint64_t getTotalSize() const override { return sizeof(*this) + getExtraSize(); }
    uint64_t getExtraSize() const override { return mMemoryCopy ? mDataSize : 0; }

protected:
    bool prepareImpl() override;
    void unprepareImpl() override;
    bool loadImpl() override { return false; }
    void unloadImpl() override {}
    uint64_t calculateSize() const override;

    // Reads the source file into memory, from the archives (kind 0) or a plain path (kind 2).
    bool readSourceFile();
    bool readFromArchives();
    bool readFromPath();
    bool readStream(class DataStream* stream);
    void freeMemoryCopy();
    // The name to read: the file name when it differs from the resource name.
    const std::string& nameToRead() const;

    uint32_t mTextureType = TEX_TYPE_2D;
    uint16_t mFormat = PF_UNKNOWN;
    uint32_t mUsage = 6;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mDepth = 1;
    uint32_t mMipmaps = 1;
    uint32_t mDataSize = 0;
    uint8_t* mMemoryCopy = nullptr;
    uint32_t mCompressed = 0;
    uint32_t mFaceCount = 1;
    uint32_t mFileKind = FK_IMAGE;
    uint32_t mGLInternalFormat = 0;
    uint32_t mBitsPerPixel = 0;
    uint32_t mBlockBytes = 0;
    uint32_t mBlockWidth = 0, mBlockHeight = 0, mBlockDepth = 0;
    uint32_t mDataOffset = 0;
    uint32_t mUploadedBytes = 0;
    std::shared_ptr<SamplerState> mSampler;
    uint8_t mStoredFlag = 0;
    uint8_t mAutoLod = 0;
    Texture* mLodCompanion = nullptr;
    uint8_t mHalfResolution = 0;
    uint8_t mProcessed = 0;
    uint8_t mCreated = 0;
    int32_t mBatchIndex = -1;
    std::string mResolvedFileName;
    std::string mFileName;
    // Files waited for besides the download name, forgotten by the download manager at destruction.
    StringVector mWaitedFiles;
    uint8_t mOrigin = 0;
};

} // namespace ZELK
