#include "GLES2Render/GLES2Texture.h"

#include "GLES2Render/GLES2Api.h"
#include "GLES2Render/GLES2PixelFormat.h"
#include "GLES2Render/GLES2Renderer.h"
#include "Image/Image.h"
#include "Log/Log.h"
#include "Object/Root.h"
#include "Render/RenderState.h"
#include "Resource/ZelkThread.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace ZELK {

namespace {

RenderSettings defaultSettings;

const RenderSettings& settings()
{
    Root* root = Root::getSingletonPtr();
    return root ? root->render : defaultSettings;
}

uint32_t readU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t halve(uint32_t v, uint32_t level)
{
    return std::max<uint32_t>(v >> level, 1);
}

uint32_t roundUp(uint32_t v, uint32_t block)
{
    return block ? (v + block - 1) / block * block : v;
}

// Bits per pixel and minimum block of PVR version 3 pixel formats.
void pvrBlock(uint64_t format, uint32_t& bpp, uint32_t& bw, uint32_t& bh)
{
    switch (format) {
    case 0:
    case 1:
        bpp = 2, bw = 16, bh = 8;
        return;
    case 2:
    case 3:
        bpp = 4, bw = 8, bh = 8;
        return;
    case 4:
        bpp = 2, bw = 8, bh = 4;
        return;
    case 5:
    case 6:
    case 7:
    case 12:
    case 22:
    case 24:
    case 25:
        bpp = 4, bw = 4, bh = 4;
        return;
    case 8:
    case 9:
    case 10:
    case 11:
    case 13:
    case 23:
    case 26:
        bpp = 8, bw = 4, bh = 4;
        return;
    case 16:
    case 17:
    case 20:
    case 21:
        bpp = 16, bw = 2, bh = 1;
        return;
    case 18:
        bpp = 1, bw = 8, bh = 1;
        return;
    case 19:
        bpp = 32, bw = 1, bh = 1;
        return;
    default:
        bpp = 0, bw = 1, bh = 1;
        return;
    }
}

constexpr GLenum kETC1 = 0x8D64;         // GL_ETC1_RGB8_OES
constexpr GLenum kATC_RGB = 0x8C92;      // GL_ATC_RGB_AMD
constexpr GLenum kATC_EXPLICIT = 0x8C93; // GL_ATC_RGBA_EXPLICIT_ALPHA_AMD
constexpr GLenum kATC_INTERP = 0x87EE;   // GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD

// Whether the device can take compressed data of that internal format.
bool compressedFormatSupported(uint32_t internalFormat, const char*& family)
{
    const DeviceCapabilities& caps = settings().caps;
    switch (internalFormat) {
    case GL_COMPRESSED_RGB_S3TC_DXT1_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT1_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT:
        family = "S3TC";
        return caps.s3tc;
    case kETC1:
        family = "ETC1";
        return caps.etc1;
    case kATC_RGB:
    case kATC_EXPLICIT:
    case kATC_INTERP:
        family = "ATC";
        return caps.atc;
    case 0x8C00:
    case 0x8C01:
    case 0x8C02:
    case 0x8C03: // PVRTC 1
        family = "PVRTC";
        return caps.pvrtc;
    default:
        break;
    }
    family = "compressed";
    if (internalFormat == 0)
        return false;
    GLint count = 0;
    ZELK_GL(glGetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count));
    std::vector<GLint> formats(size_t(std::max(count, 0)));
    if (count > 0)
        ZELK_GL(glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, formats.data()));
    return graphicsApiDisabled ||
           std::find(formats.begin(), formats.end(), GLint(internalFormat)) != formats.end();
}

// Source and target formats of a 2D creation: the engine's 8-bit colour textures arrive in
// blue-green-red order, and single-channel ones are widened.
void conversionOf(uint16_t format, uint16_t& source, uint16_t& target)
{
    switch (format) {
    case PF_R8_UNORM:
        source = PF_R8_UNORM, target = PF_RGBA8_UNORM;
        return;
    case PF_RGB8_UNORM:
        source = PF_BGR8_UNORM, target = PF_RGB8_UNORM;
        return;
    case PF_RGBA8_UNORM:
        source = PF_BGRA8_UNORM, target = PF_RGBA8_UNORM;
        return;
    default:
        source = target = format;
        return;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
GLES2Texture::GLES2Texture(const std::string& name, uint32_t kind)
    : Texture(name, kind), mConstructionName(name), mAlive(std::make_shared<GLES2Texture*>(this))
{
}

GLES2Texture::GLES2Texture(const std::string& name, uint32_t textureType, uint16_t format, uint32_t usage,
                           uint32_t width, uint32_t height, uint32_t depth, uint32_t mipmaps,
                           const void* pixels, uint32_t size)
    : Texture(textureType, format, usage, width, height, depth, mipmaps), mConstructionName(name),
      mAlive(std::make_shared<GLES2Texture*>(this))
{
    if (textureType == TEX_TYPE_2D)
        create2D(mFormat, mUsage, mWidth, mHeight, mMipmaps, pixels, size, false);
}

GLES2Texture::~GLES2Texture()
{
    *mAlive = nullptr;
    deleteGLTexture();
    if (mTextureType == TEX_TYPE_CUBE_MAP)
        ZELK_LOG_INFO("destroy cube");
    cancelPending2D();
}

uint32_t GLES2Texture::targetOf(uint32_t textureType)
{
    if (textureType == TEX_TYPE_CUBE_MAP)
        return GL_TEXTURE_CUBE_MAP;
    if (textureType == TEX_TYPE_2D_ARRAY)
        return GL_TEXTURE_2D_ARRAY;
    return GL_TEXTURE_2D;
}

void GLES2Texture::bind(uint32_t target, uint32_t name)
{
    // Through the renderer's unit cache, so the cache stays in step with GL.
    if (GLES2Renderer* r = GLES2Renderer::getGLSingletonPtr())
        r->bindTextureName(r->getActiveTextureUnit() < 16 ? r->getActiveTextureUnit() : 0, target, name);
    else
        ZELK_GL(glBindTexture(target, name));
}

void GLES2Texture::deleteGLTexture()
{
    if (!mGLName)
        return;
    if (GLES2Renderer* r = GLES2Renderer::getGLSingletonPtr())
        for (uint32_t unit = 0; unit < uint32_t(Renderer::kTextureUnits); ++unit)
            if (r->getBoundTextureName(unit) == mGLName)
                r->bindTextureName(unit, targetOf(mTextureType), 0);
    ZELK_GL(glDeleteTextures(1, &mGLName));
    mGLName = 0;
}

void GLES2Texture::cancelPending2D()
{
    if (mPending2D) {
        mPending2D->Cancel();
        mPending2D = nullptr;
    }
    mStagedLevels.clear();
}

uint64_t GLES2Texture::getExtraSize() const
{
    uint64_t bytes = Texture::getExtraSize();
    for (const GLES2Info& level : mStagedLevels)
        bytes += sizeof(level) + level.pixels.size();
    for (const SubTex2D& sub : mQueuedSubUpdates)
        bytes += sizeof(sub) + sub.pixels.size();
    return bytes;
}

void GLES2Texture::setAutoLod(bool on)
{
    if (bool(mAutoLod) == on)
        return;
    TextureManager* manager = TextureManager::Instance();
    if (mLodCompanion && manager)
        manager->releaseTexture(mLodCompanion);
    mLodCompanion = nullptr;
    mAutoLod = on ? 1 : 0;
    if (!on || !manager)
        return;
    GLES2Texture* companion =
        static_cast<GLES2Texture*>(manager->createTexture(getName() + "(autoLod)", mUsage, RK_ARCHIVE));
    if (!companion)
        return;
    companion->mHalfResolution = 1;
    mLodCompanion = companion;
}

void GLES2Texture::setDebugLabel(const std::string& text)
{
    if (hasObjectLabel())
        glObjectLabel(GL_TEXTURE, mGLName, GLsizei(text.size()), text.c_str());
}

// ---------------------------------------------------------------------------------------------
bool GLES2Texture::prepareImpl()
{
    if (!mReady)
        return false;
    if (!readSourceFile())
        return false;
    if (mKind == RK_MANUAL)
        return true;
    return parseTextureData();
}

bool GLES2Texture::parseTextureData()
{
    if (!mMemoryCopy)
        return false;
    if (mDataSize >= 4) {
        const uint8_t* d = mMemoryCopy;
        static const uint8_t ktx[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31,
                                        0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
        const bool isContainer = readU32(d) == 0x03525650 || std::memcmp(d, "ETCA", 4) == 0 ||
                                 std::memcmp(d, "DDS ", 4) == 0 ||
                                 (mDataSize >= 12 && std::memcmp(d, ktx, 12) == 0);
        if (isContainer)
            return parseContainer();
    }
    const uint32_t format = Image::getImageFormat(mFileName, mResolvedFileName);
    Image* image = Image::CreateFromMemory(mMemoryCopy, mDataSize, format);
    if (!image)
        return false;
    freeMemoryCopy();
    return limitTextureSize(image);
}

// Reads the header of a compressed container. Every field is checked against the bytes read, so
// a short or corrupt file is refused instead of read past its end.
bool GLES2Texture::parseContainer()
{
    const uint8_t* d = mMemoryCopy;
    const uint32_t size = mDataSize;
    auto refuse = [this](const char* what) {
        ZELK_LOG_ERROR("Texture [%s]: %s", mFileName.c_str(), what);
        return false;
    };
    if (readU32(d) == 0x03525650) {
        if (size < 52)
            return refuse("PVR header is truncated");
        uint64_t pixelFormat;
        std::memcpy(&pixelFormat, d + 8, 8);
        mFileKind = FK_PVR;
        mHeight = readU32(d + 24);
        mWidth = readU32(d + 28);
        mDepth = readU32(d + 32);
        mFaceCount = readU32(d + 36);
        mMipmaps = readU32(d + 44);
        mDataOffset = readU32(d + 48) + 52;
        // ETC1, and PVRTC under its own formats so the device check can name it.
        static const GLenum pvrtc[4] = {0x8C01, 0x8C03, 0x8C00, 0x8C02};
        mGLInternalFormat = pixelFormat == 6 ? kETC1 : pixelFormat < 4 ? pvrtc[pixelFormat] : 0;
        pvrBlock(pixelFormat, mBitsPerPixel, mBlockWidth, mBlockHeight);
        mBlockDepth = 1;
        if (mDataOffset < 52 || mDataOffset > size)
            return refuse("PVR metadata runs past the end of the file");
    } else if (std::memcmp(d, "ETCA", 4) == 0) {
        if (size < 72)
            return refuse("ETC pair header is truncated");
        mFileKind = FK_ETC_PAIR;
        mEtcPairOffset = readU32(d + 4);
        mGLInternalFormat = readU32(d + 36);
        mWidth = readU32(d + 44);
        mHeight = readU32(d + 48);
        mDepth = readU32(d + 52);
        mFaceCount = readU32(d + 60);
        mMipmaps = readU32(d + 64);
        mDataOffset = readU32(d + 68) + 64;
        if (uint64_t(mEtcPairOffset) + mDataOffset + 8 > size)
            return refuse("ETC pair offsets run past the end of the file");
    } else if (std::memcmp(d, "DDS ", 4) == 0) {
        if (size < 128)
            return refuse("DDS header is truncated");
        mHeight = readU32(d + 12);
        mWidth = readU32(d + 16);
        mMipmaps = readU32(d + 28);
        mDataOffset = 124;
        const char* code = reinterpret_cast<const char*>(d + 84);
        struct
        {
            const char* code;
            uint32_t kind, internalFormat, blockBytes;
        } const codes[] = {{"DXT1", FK_DDS_DXT, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 8},
                           {"DXT3", FK_DDS_DXT, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 16},
                           {"DXT5", FK_DDS_DXT, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 16},
                           {"ATC ", FK_DDS_ATC, kATC_RGB, 8},
                           {"ATCA", FK_DDS_ATC, kATC_EXPLICIT, 16},
                           {"ATCI", FK_DDS_ATC, kATC_INTERP, 16}};
        bool known = false;
        for (const auto& c : codes) {
            if (std::memcmp(code, c.code, 4) == 0) {
                mFileKind = c.kind;
                mGLInternalFormat = c.internalFormat;
                mBlockBytes = c.blockBytes;
                known = true;
            }
        }
        if (!known)
            return false;
    } else {
        if (size < 64)
            return refuse("KTX header is truncated");
        if (readU32(d + 12) != 0x04030201) {
            ZELK_LOG_ERROR("Ktx Header Endian error: %s !", mConstructionName.c_str());
            return false;
        }
        if (readU32(d + 16) != 0 || readU32(d + 24) != 0) {
            ZELK_LOG_ERROR("Ktx Header Type or Format error: %s !", mConstructionName.c_str());
            return false;
        }
        mFileKind = FK_KTX;
        mGLInternalFormat = readU32(d + 28);
        mWidth = readU32(d + 36);
        mHeight = readU32(d + 40);
        mDepth = readU32(d + 44);
        mFaceCount = readU32(d + 52);
        mMipmaps = readU32(d + 56);
        mDataOffset = readU32(d + 60) + 64;
        if (mDataOffset < 64 || mDataOffset > size)
            return refuse("KTX key/value data runs past the end of the file");
    }
    if (mMipmaps > kMaxMipmaps)
        return refuse("container declares more mip levels than a texture can hold");
    // Level sizes follow from the dimensions; sizes the device cannot hold are refused here, before
    // any level is measured or uploaded.
    const TextureManager* textures = TextureManager::Instance();
    const uint32_t largest = textures ? textures->getMaxTextureSize() : 0;
    if (mWidth == 0 || mHeight == 0 || (largest && (mWidth > largest || mHeight > largest)))
        return refuse("container size is zero or exceeds the renderer's maximum texture size");
    mCompressed = 1;
    return true;
}

bool GLES2Texture::limitTextureSize(Image* image)
{
    const RenderSettings& s = settings();
    if (s.useHalfImageSize && !mOrigin && s.lowEndDevice && image->getWidth() > s.halfImageSizeThreshold &&
        image->getHeight() > s.halfImageSizeThreshold && ((mUsage & TU_AUTOMIPMAP) || !image->hasAlpha()))
        image->resize(image->getWidth() / 2, image->getHeight() / 2, Image::FILTER_BILINEAR);
    const uint32_t largest = std::max(image->getWidth(), image->getHeight());
    if (largest > s.maxTextureSize) {
        ZELK_LOG_WARNING("Image is too large! file: %s, size: %d * %d. This image will be scaled to %d",
                         mResolvedFileName.c_str(), int(image->getWidth()), int(image->getHeight()),
                         int(s.maxTextureSize));
        image->resize(uint32_t(uint64_t(image->getWidth()) * s.maxTextureSize / largest),
                      uint32_t(uint64_t(image->getHeight()) * s.maxTextureSize / largest),
                      Image::FILTER_BILINEAR);
    }
    mCompressed = 0;
    mFileKind = FK_IMAGE;
    mFormat = image->getFormat();
    if (mFormat == PF_BGR8_UNORM)
        mFormat = PF_RGB8_UNORM;
    else if (mFormat == PF_BGRA8_UNORM)
        mFormat = PF_RGBA8_UNORM;
    mWidth = image->getWidth();
    mHeight = image->getHeight();
    mDepth = image->getDepth();
    mMipmaps = image->getNumMipmaps() ? image->getNumMipmaps() : 1;
    mDataSize = uint32_t(calculateSize());
    freeMemoryCopy();
    cancelPending2D();
    Texture2D payload;
    payload.format = mFormat;
    payload.usage = mUsage;
    payload.width = mWidth;
    payload.height = mHeight;
    payload.mipmaps = mMipmaps;
    payload.pixels.assign(image->getData(), image->getData() + image->getSize());
    create2DProcess(payload);
    mStagedLevels = std::move(payload.staged);
    mUploadedBytes = 0;
    for (const GLES2Info& level : mStagedLevels)
        mUploadedBytes += uint32_t(level.pixels.size());
    mProcessed = 1;
    refreshSize();
    if (mAutoLod) {
        // The companion takes a half-size copy; images too small for one switch it off.
        if (mWidth < 33 || mHeight < 33) {
            setAutoLod(false);
        } else if (auto* companion = static_cast<GLES2Texture*>(mLodCompanion)) {
            if (Image* half = image->createCropScaledCopy(mWidth / 2, mHeight / 2))
                companion->limitTextureSize(half);
        }
    }
    delete image;
    return true;
}

// ---------------------------------------------------------------------------------------------
bool GLES2Texture::create2D(uint16_t format, uint32_t usage, uint32_t width, uint32_t height,
                            uint32_t mipmaps, const void* pixels, uint32_t size, bool synchronous)
{
    cancelPending2D();
    mQueuedSubUpdates.clear();
    Texture2D payload;
    payload.format = format;
    payload.usage = usage;
    payload.width = width;
    payload.height = height;
    payload.mipmaps = mipmaps ? mipmaps : 1;
    if (pixels)
        payload.pixels.assign(static_cast<const uint8_t*>(pixels),
                              static_cast<const uint8_t*>(pixels) + size);
    uint16_t source, target;
    conversionOf(format, source, target);
    StreamThread* stream = StreamThread::Instance();
    if (pixels && source != target && !synchronous && stream && stream->isRunning()) {
        std::weak_ptr<GLES2Texture*> alive = mAlive;
        auto* event = new CommonThreadEvent<Texture2D>(
            this, std::move(payload),
            [alive](Texture2D& p) {
                auto texture = alive.lock();
                return !texture || !*texture || (*texture)->create2DRespond(p);
            },
            [](Texture2D& p) { return create2DProcess(p); },
            [alive](void*, Texture2D&) {
                if (auto texture = alive.lock())
                    if (*texture)
                        (*texture)->mPending2D = nullptr;
            });
        mPending2D = event;
        mReady = 0;
        stream->addRequest(event, false);
        return true;
    }
    create2DProcess(payload);
    create2DRespond(payload);
    refreshSize();
    return true;
}

bool GLES2Texture::create2DProcess(Texture2D& payload)
{
    uint16_t source, target;
    conversionOf(payload.format, source, target);
    const GLenum internalFormat = GLES2PixelUtil::getGLInternalFormat(target);
    const GLenum glFormat = GLES2PixelUtil::getGLOriginFormat(target);
    const GLenum glType = GLES2PixelUtil::getGLOriginDataType(target);
    size_t offset = 0;
    payload.staged.clear();
    for (uint32_t i = 0; i < payload.mipmaps; ++i) {
        const uint32_t w = halve(payload.width, i), h = halve(payload.height, i);
        GLES2Info info;
        info.level = i;
        info.internalFormat = internalFormat;
        info.width = w;
        info.height = h;
        info.format = glFormat;
        info.type = glType;
        const uint64_t sourceBytes = PixelUtil::getMemorySize(w, h, 1, source);
        if (!payload.pixels.empty()) {
            // A level the caller's bytes do not cover is left for GL to allocate.
            if (offset + sourceBytes <= payload.pixels.size()) {
                const uint8_t* src = payload.pixels.data() + offset;
                if (source == target) {
                    info.pixels.assign(src, src + sourceBytes);
                } else {
                    info.pixels.resize(PixelUtil::getMemorySize(w, h, 1, target));
                    PixelUtil::BulkPixelConversion(PixelBox(w, h, 1, source, const_cast<uint8_t*>(src)),
                                                   PixelBox(w, h, 1, target, info.pixels.data()));
                }
            }
            offset += sourceBytes;
        }
        payload.staged.push_back(std::move(info));
    }
    payload.pixels.clear();
    payload.pixels.shrink_to_fit();
    return true;
}

bool GLES2Texture::create2DRespond(Texture2D& payload)
{
    if (mAutoLod && mLodCompanion) {
        auto* companion = static_cast<GLES2Texture*>(mLodCompanion);
        Texture2D half;
        half.format = companion->mFormat;
        half.usage = companion->mUsage;
        half.width = companion->mWidth;
        half.height = companion->mHeight;
        half.mipmaps = companion->mMipmaps;
        half.staged = std::move(companion->mStagedLevels);
        companion->create2DRespond(half);
    }
    mStagedLevels = std::move(payload.staged);
    mPending2D = nullptr;
    deleteGLTexture();
    ZELK_GL(glGenTextures(1, &mGLName));
    if (mGLName == 0 && !graphicsApiDisabled) {
        ZELK_LOG_ERROR("Create GLES2Texture [%s] failed.", PixelUtil::getFormatName(payload.format));
        mStagedLevels.clear();
        return true;
    }
    const bool generate = payload.mipmaps < 2 && (payload.usage & TU_AUTOMIPMAP);
    bind(GL_TEXTURE_2D, mGLName);
    ZELK_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    bool error = false;
    mUploadedBytes = 0;
    for (GLES2Info& level : mStagedLevels) {
        if (level.format == GL_DEPTH_COMPONENT || level.format == GL_DEPTH_STENCIL)
            ZELK_LOG_DEBUG("[] ====> create Depth Texture : %s",
                           level.format == GL_DEPTH_COMPONENT ? "GL_DEPTH_COMPONENT" : "GL_DEPTH_STENCIL");
        if (!graphicsApiDisabled) {
            while (glGetError() != GL_NO_ERROR)
                ZELK_LOG_ERROR("[] ====> glError !!!");
            glTexImage2D(GL_TEXTURE_2D, GLint(level.level), GLint(level.internalFormat), GLsizei(level.width),
                         GLsizei(level.height), 0, level.format, level.type,
                         level.pixels.empty() ? nullptr : level.pixels.data());
            const GLenum e = glGetError();
            if (e != GL_NO_ERROR) {
                error = true;
                if (e == GL_INVALID_OPERATION)
                    ZELK_LOG_ERROR("GL_INVALID_OPERATION");
                ZELK_LOG_ERROR(
                    "[] ====> glError %d level %d internalformat %d width %d height %d border %d format "
                    "%d type %d pixels %d, %s",
                    int(e), int(level.level), int(level.internalFormat), int(level.width), int(level.height),
                    0, int(level.format), int(level.type), level.pixels.empty() ? 0 : 1,
                    mConstructionName.c_str());
                while (glGetError() != GL_NO_ERROR) {
                }
            }
        }
        mGLInternalFormat = level.internalFormat;
        mUploadedBytes += uint32_t(level.pixels.size());
    }
    mStagedLevels.clear();
    ZELK_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            generate ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR));
    ZELK_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    if (generate && !graphicsApiDisabled) {
        glGenerateMipmap(GL_TEXTURE_2D);
        if (glGetError() != GL_NO_ERROR)
            ZELK_LOG_ERROR("error gen mipmap %s", mConstructionName.c_str());
    }
    bind(GL_TEXTURE_2D, 0);
    if (mLoadState == LOADSTATE_UNLOADED)
        mLoadState = LOADSTATE_LOADED;
    if (!mReady) {
        mReady = 1;
        if (mSampler)
            mSampler->apply(this, -1);
        std::vector<SubTex2D> queued;
        queued.swap(mQueuedSubUpdates);
        for (const SubTex2D& sub : queued)
            updateSubTex2D(sub.level, sub.rect, sub.pixels.data(), true);
    }
    mCreated = error ? 0 : 1;
    refreshSize();
    return true;
}

bool GLES2Texture::create2DArray(uint16_t format, uint32_t usage, uint32_t width, uint32_t height,
                                 uint32_t layers)
{
    if (settings().glesVersion <= 2)
        return false;
    deleteGLTexture();
    ZELK_GL(glGenTextures(1, &mGLName));
    if (mGLName == 0 && !graphicsApiDisabled) {
        ZELK_LOG_ERROR("Create GLES2Texture [%s] failed.", PixelUtil::getFormatName(format));
        return false;
    }
    const uint16_t target = format == PF_R8_UNORM ? uint16_t(PF_RGBA8_UNORM) : format;
    bind(GL_TEXTURE_2D_ARRAY, mGLName);
    ZELK_GL(glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    ZELK_GL(glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    ZELK_GL(glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GLint(GLES2PixelUtil::getGLInternalFormat(target)),
                         GLsizei(width), GLsizei(height), GLsizei(layers), 0,
                         GLES2PixelUtil::getGLOriginFormat(target),
                         GLES2PixelUtil::getGLOriginDataType(target), nullptr));
    bind(GL_TEXTURE_2D_ARRAY, 0);
    mTextureType = TEX_TYPE_2D_ARRAY;
    mFormat = format;
    mUsage = usage;
    mWidth = width;
    mHeight = height;
    mDepth = layers;
    mMipmaps = 1;
    return true;
}

bool GLES2Texture::createCubeFromFaces(const std::vector<std::string>& faces)
{
    if (faces.size() != 6)
        return false;
    std::vector<std::vector<uint8_t>> pixels(6);
    uint32_t size = 0;
    for (size_t i = 0; i < 6; ++i) {
        std::unique_ptr<Image> image(Image::loadImageFile(faces[i]));
        if (!image) {
            ZELK_LOG_ERROR("cube texture [%s]: face %s does not load", mName.c_str(), faces[i].c_str());
            return false;
        }
        const uint32_t w = image->getWidth(), h = image->getHeight();
        if (w != h || w == 0 || (i > 0 && w != size)) {
            ZELK_LOG_ERROR("cube texture [%s]: face %s is %ux%u; faces must be square and of one size",
                           mName.c_str(), faces[i].c_str(), w, h);
            return false;
        }
        size = w;
        pixels[i].resize(PixelUtil::getMemorySize(w, h, 1, PF_RGBA8_UINT));
        PixelUtil::BulkPixelConversion(image->getPixelBox(0, 0),
                                       PixelBox(w, h, 1, PF_RGBA8_UINT, pixels[i].data()));
        // The packed format lies in memory as A, B, G, R; GL reads R, G, B, A.
        for (size_t at = 0; at + 4 <= pixels[i].size(); at += 4)
            std::reverse(pixels[i].begin() + at, pixels[i].begin() + at + 4);
    }
    deleteGLTexture();
    ZELK_GL(glGenTextures(1, &mGLName));
    if (mGLName == 0)
        return false;
    bind(GL_TEXTURE_CUBE_MAP, mGLName);
    ZELK_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    for (GLenum face = 0; face < 6; ++face)
        ZELK_GL(glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, GLsizei(size), GLsizei(size),
                             0, GL_RGBA, GL_UNSIGNED_BYTE, pixels[face].data()));
    ZELK_GL(glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    ZELK_GL(glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        ZELK_GL(glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE));
    mTextureType = TEX_TYPE_CUBE_MAP;
    mFormat = PF_RGBA8_UINT;
    mWidth = mHeight = size;
    mMipmaps = 1;
    mUploadedBytes =
        uint32_t(std::min<uint64_t>(PixelUtil::getMemorySize(size, size, 1, PF_RGBA8_UINT) * 6, UINT32_MAX));
    return true;
}

bool GLES2Texture::updateSubTex2D(uint32_t level, const float rect[4], const void* pixels,
                                  bool generateMipmaps)
{
    if (level >= mMipmaps || !pixels)
        return false;
    const uint32_t left = uint32_t(rect[0]), top = uint32_t(rect[1]), right = uint32_t(rect[2]),
                   bottom = uint32_t(rect[3]);
    if (!mReady) {
        SubTex2D sub;
        sub.level = level;
        std::copy(rect, rect + 4, sub.rect);
        const size_t bytes = size_t(PixelUtil::getNumElemBytes(mFormat)) * (bottom - top) * (right - left);
        sub.pixels.assign(static_cast<const uint8_t*>(pixels), static_cast<const uint8_t*>(pixels) + bytes);
        mQueuedSubUpdates.push_back(std::move(sub));
        return true;
    }
    bind(GL_TEXTURE_2D, mGLName);
    ZELK_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    const GLenum format = GLES2PixelUtil::getGLOriginFormat(mFormat);
    const GLenum type = GLES2PixelUtil::getGLOriginDataType(mFormat);
    if (left == 0 && top == 0 && right == mWidth && bottom == mHeight)
        ZELK_GL(glTexImage2D(GL_TEXTURE_2D, GLint(level), GLint(GLES2PixelUtil::getGLInternalFormat(mFormat)),
                             GLsizei(mWidth), GLsizei(mHeight), 0, format, type, pixels));
    else
        ZELK_GL(glTexSubImage2D(GL_TEXTURE_2D, GLint(level), GLint(left), GLint(top), GLsizei(right - left),
                                GLsizei(bottom - top), format, type, pixels));
    if (generateMipmaps)
        ZELK_GL(glGenerateMipmap(GL_TEXTURE_2D));
    bind(GL_TEXTURE_2D, 0);
    return true;
}

bool GLES2Texture::updateSubTex2DArray(uint32_t layer, uint32_t level, const float rect[4], uint16_t format,
                                       const void* pixels)
{
    if (settings().glesVersion < 3 || level >= mMipmaps || !pixels)
        return false;
    bind(GL_TEXTURE_2D_ARRAY, mGLName);
    ZELK_GL(glTexSubImage3D(GL_TEXTURE_2D_ARRAY, GLint(level), 0, 0, GLint(layer), GLsizei(rect[2] - rect[0]),
                            GLsizei(rect[3] - rect[1]), 1, GLES2PixelUtil::getGLOriginFormat(format),
                            GLES2PixelUtil::getGLOriginDataType(format), pixels));
    ZELK_GL(glGenerateMipmap(GL_TEXTURE_2D_ARRAY));
    bind(GL_TEXTURE_2D_ARRAY, 0);
    return true;
}

bool GLES2Texture::readPixels(std::vector<uint8_t>& buffer)
{
    // Level 0 comes back as RGBA bytes whatever the texture's own format, so the buffer is sized
    // for that, not for the texture's format or mip chain.
    const size_t size = size_t(mWidth) * mHeight * 4;
    buffer.resize(size);
    if (graphicsApiDisabled || !mGLName)
        return true;
    ZELK_GL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    if (GLEW_VERSION_4_5 || GLEW_ARB_direct_state_access) {
        glGetTextureImage(mGLName, 0, GL_RGBA, GL_UNSIGNED_BYTE, GLsizei(size), buffer.data());
    } else {
        const GLenum target = targetOf(mTextureType);
        bind(target, mGLName);
        glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
        bind(target, 0);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
bool GLES2Texture::loadImpl()
{
    bool ok;
    if (mFileKind == FK_IMAGE) {
        Texture2D payload;
        payload.format = mFormat;
        payload.usage = mUsage;
        payload.width = mWidth;
        payload.height = mHeight;
        payload.mipmaps = mMipmaps;
        payload.staged = std::move(mStagedLevels);
        ok = create2DRespond(payload);
    } else if (mFileKind <= FK_KTX) {
        ok = uploadCompressed();
    } else {
        return false;
    }
    if (ok) {
        if (Root* root = Root::getSingletonPtr())
            if (root->render.enableTextureStatistics)
                root->render.textureMemory += mUploadedBytes;
    }
    return ok;
}

void GLES2Texture::unloadImpl()
{
    setAutoLod(false);
    deleteGLTexture();
    if (Root* root = Root::getSingletonPtr())
        root->render.textureMemory -= mUploadedBytes;
    mUploadedBytes = 0;
}

bool GLES2Texture::compressedLevel(uint32_t level, uint32_t width, uint32_t height, const uint8_t* data,
                                   uint32_t size)
{
    ZELK_GL(glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), mGLInternalFormat, GLsizei(width),
                                   GLsizei(height), 0, GLsizei(size), data));
    mUploadedBytes += size;
    return true;
}

bool GLES2Texture::uploadCompressed()
{
    const char* family = "";
    if (!compressedFormatSupported(mGLInternalFormat, family)) {
        ZELK_LOG_ERROR(
            "Texture [%s]: %s compressed data (internal format 0x%x) is not supported by this device",
            mFileName.c_str(), family, mGLInternalFormat);
        return false;
    }
    if (!mMemoryCopy)
        return false;
    deleteGLTexture();
    ZELK_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    ZELK_GL(glGenTextures(1, &mGLName));
    bind(GL_TEXTURE_2D, mGLName);
    mUploadedBytes = 0;
    const uint8_t* file = mMemoryCopy;
    const uint64_t end = mDataSize;
    auto truncated = [this](uint32_t level) {
        ZELK_LOG_ERROR("Texture [%s]: level %u runs past the end of the file", mFileName.c_str(), level);
        return false;
    };
    bool ok = true;
    switch (mFileKind) {
    case FK_ETC_PAIR: {
        uint64_t offset = uint64_t(mEtcPairOffset) + mDataOffset + 8;
        for (uint32_t i = 0; i < mMipmaps && ok; ++i) {
            if (offset + 4 > end)
                ok = truncated(i);
            else {
                const uint32_t size = readU32(file + offset);
                if (offset + 4 + size > end)
                    ok = truncated(i);
                else
                    compressedLevel(i, halve(mWidth, i), halve(mHeight, i), file + offset + 4, size);
                offset += uint64_t(size) + 4;
            }
        }
        break;
    }
    case FK_DDS_DXT:
    case FK_DDS_ATC: {
        ZELK_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        ZELK_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        uint32_t w = mWidth, h = mHeight;
        uint64_t offset = 0;
        for (uint32_t i = 0; i < mMipmaps && ok; ++i) {
            const uint64_t size = ((uint64_t(w) + 3) / 4) * ((uint64_t(h) + 3) / 4) * mBlockBytes;
            if (128 + offset + size > end)
                ok = truncated(i);
            else
                compressedLevel(i, w, h, file + 128 + offset, uint32_t(size));
            offset += size;
            if (w >= 2)
                w /= 2;
            if (h >= 2)
                h /= 2;
        }
        break;
    }
    case FK_KTX: {
        uint64_t offset = mDataOffset;
        for (uint32_t i = 0; i < mMipmaps && ok; ++i) {
            if (offset + 4 > end) {
                ok = truncated(i);
                break;
            }
            const uint32_t size = readU32(file + offset);
            if (offset + 4 + size > end)
                ok = truncated(i);
            else
                compressedLevel(i, halve(mWidth, i), halve(mHeight, i), file + offset + 4, size);
            offset += uint64_t(size) + 4;
        }
        break;
    }
    default: { // PVR
        ZELK_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        ZELK_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        uint64_t offset = mDataOffset;
        const uint32_t skip = settings().pvrMipSkip;
        for (uint32_t i = 0; i < mMipmaps && ok; ++i) {
            const uint32_t w = halve(mWidth, i), h = halve(mHeight, i), dd = halve(mDepth, i);
            const uint64_t size = uint64_t(roundUp(w, mBlockWidth)) * roundUp(dd, mBlockDepth) *
                                  roundUp(h, mBlockHeight) * mBitsPerPixel / 8;
            if (offset + size > end)
                ok = truncated(i);
            else if (i >= skip)
                compressedLevel(i - skip, w, h, file + offset, uint32_t(size));
            offset += size;
        }
        break;
    }
    }
    bind(GL_TEXTURE_2D, 0);
    if (!ok)
        deleteGLTexture();
    return ok;
}

// ---------------------------------------------------------------------------------------------
GLES2TextureManager::GLES2TextureManager()
{
    GLint size = 0;
    ZELK_GL(glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size));
    mMaxTextureSize = uint32_t(std::max<GLint>(size, 0));
    createDefaultTextures();
}

Resource* GLES2TextureManager::createImpl(const std::string& name, uint32_t option)
{
    return new GLES2Texture(name, option);
}

Texture* GLES2TextureManager::createManualImpl(const std::string& name, uint32_t textureType, uint16_t format,
                                               uint32_t usage, uint32_t width, uint32_t height,
                                               uint32_t depth, uint32_t mipmaps, const void* pixels,
                                               uint32_t size)
{
    return new GLES2Texture(name, textureType, format, usage, width, height, depth, mipmaps, pixels, size);
}

} // namespace ZELK
