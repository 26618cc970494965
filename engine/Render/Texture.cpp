#include "Render/Texture.h"

#include "Log/Log.h"
#include "Render/RenderState.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ResourceDownloadManager.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace ZELK {

Texture::Texture(const std::string& name, uint32_t kind) : Resource(name, kind)
{
    const size_t star = name.find('*');
    mFileName = star == std::string::npos ? name : name.substr(0, star);
    setStatType(OST_TEXTURE);
    refreshSize();
}

Texture::Texture(uint32_t textureType, uint16_t format, uint32_t usage, uint32_t width, uint32_t height,
                 uint32_t depth, uint32_t mipmaps)
    : Resource("", RK_MANUAL), mTextureType(textureType), mFormat(format), mUsage(usage), mWidth(width),
      mHeight(height), mDepth(depth), mMipmaps(mipmaps)
{
    if (mMipmaps == 0)
        mMipmaps = 1;
    if (mMipmaps > kMaxMipmaps) {
        mMipmaps = kMaxMipmaps;
        ZELK_LOG_WARNING("Over the max support mipmaps, using the max mipmaps num.");
    }
    setStatType(OST_TEXTURE);
    refreshSize();
}

Texture::~Texture()
{
    if (!mWaitedFiles.empty())
        if (ResourceDownloadManager* downloads = ResourceDownloadManager::Instance())
            downloads->removeListener(this, mWaitedFiles);
    freeMemoryCopy();
}

void Texture::waitForDownloads(const std::vector<std::string>& names)
{
    StringVector files;
    for (const std::string& name : names)
        files.push_back(String(name.c_str()));
    ResourceDownloadManager* downloads = ResourceDownloadManager::Instance();
    if (!downloads)
        return;
    downloads->addListener(this, files);
    mWaitedFiles.insert(mWaitedFiles.end(), files.begin(), files.end());
}

const std::string& Texture::nameToRead() const
{
    return mFileName != getName() ? mFileName : getName();
}

uint64_t Texture::calculateSize() const
{
    return PixelUtil::getTotalSize(mWidth, mHeight, mDepth, mMipmaps, mFormat);
}

bool Texture::prepareImpl()
{
    if (readSourceFile())
        return true;
    if (mKind == RK_ARCHIVE || mKind == RK_PATH)
        ZELK_LOG_ERROR("Texture[%s] load Into System Memory Failed !", mFileName.c_str());
    return false;
}

void Texture::unprepareImpl()
{
    freeMemoryCopy();
}

bool Texture::readSourceFile()
{
    if (mKind == RK_ARCHIVE)
        return readFromArchives();
    if (mKind == RK_PATH)
        return readFromPath();
    return true;
}

bool Texture::readFromArchives()
{
    const std::string& name = nameToRead();
    if (mMemoryCopy) {
        ZELK_LOG_WARNING("%s has been writed in mem", name.c_str());
        return true;
    }
    FileResourceManager* frm = FileResourceManager::Instance();
    DataStream* stream = frm ? frm->openResource(name.c_str()) : nullptr;
    if (!stream && frm)
        stream = frm->openResource((name + ".dat").c_str());
    if (stream)
        return readStream(stream);
    if (download(name))
        mLoadState = LOADSTATE_DOWNLOADING;
    return false;
}

bool Texture::readFromPath()
{
    const std::string& path = nameToRead();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        ZELK_LOG_ERROR("FileSystemArchive error  code %d    msg %s  fullPath %s", err, std::strerror(err),
                       path.c_str());
        return false;
    }
    FileResourceManager* frm = FileResourceManager::Instance();
    DataStream* stream = frm ? frm->openResource(path.c_str()) : nullptr;
    if (stream)
        return readStream(stream);
    if (download(path))
        mLoadState = LOADSTATE_DOWNLOADING;
    return false;
}

bool Texture::readStream(DataStream* stream)
{
    const uint64_t size = stream->size();
    mMemoryCopy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (!mMemoryCopy) {
        delete stream;
        return false;
    }
    mDataSize = static_cast<uint32_t>(stream->read(mMemoryCopy, size));
    mResolvedFileName = stream->getName().c_str();
    if (mAutoLod && mLodCompanion)
        mLodCompanion->mResolvedFileName = mResolvedFileName;
    if (mResolvedFileName.find("_origin_") != std::string::npos)
        mOrigin = 1;
    refreshSize();
    delete stream;
    return true;
}

void Texture::freeMemoryCopy()
{
    if (!mMemoryCopy)
        return;
    std::free(mMemoryCopy);
    mMemoryCopy = nullptr;
    refreshSize();
}

bool Texture::saveToTGA(const std::string& requested)
{
    std::string path = requested;
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".tga") != 0)
        path += ".tga";
    std::vector<uint8_t> pixels;
    if (!readPixels(pixels) || pixels.size() < size_t(mWidth) * mHeight * 4)
        return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    uint8_t header[18] = {0, 0, 2, 0};
    header[12] = uint8_t(mWidth);
    header[13] = uint8_t(mWidth >> 8);
    header[14] = uint8_t(mHeight);
    header[15] = uint8_t(mHeight >> 8);
    header[16] = 32;
    std::fwrite(header, 1, sizeof header, f);
    std::vector<uint8_t> row(size_t(mWidth) * 4);
    for (uint32_t y = mHeight; y-- > 0;) {
        std::memcpy(row.data(), pixels.data() + size_t(y) * row.size(), row.size());
        for (size_t x = 0; x < row.size(); x += 4)
            std::swap(row[x], row[x + 2]);
        std::fwrite(row.data(), 1, row.size(), f);
    }
    std::fclose(f);
    return false;
}

void Texture::setSamplerState(const std::shared_ptr<SamplerState>& sampler, int32_t unit)
{
    if (!sampler || sampler == mSampler)
        return;
    const bool sameSampling = mSampler && mSampler->getHash() == sampler->getHash();
    mSampler = sampler;
    if (!sameSampling)
        mSampler->apply(this, unit);
}

bool Texture::recreate2D(uint16_t format, uint32_t usage, uint32_t width, uint32_t height, uint32_t mipmaps,
                         const void* pixels, uint32_t size)
{
    unload();
    mFormat = format;
    mUsage = usage;
    mWidth = width;
    mHeight = height;
    mMipmaps = mipmaps ? mipmaps : 1;
    create2D(format, usage, width, height, mMipmaps, pixels, size, false);
    mDataSize = static_cast<uint32_t>(calculateSize());
    refreshSize();
    return true;
}

} // namespace ZELK
