#include "Resource/FillColorTexture.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

#include "Image/ImageCodec.h"
#include "Image/PixelFormat.h"
#include "Log/Log.h"
#include "Render/RenderState.h"
#include "Render/Renderer.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Util/WorkerThread.h"

namespace ZELK {

namespace {

// A 2D texture whose contents the CPU rewrites.
constexpr uint32_t kUsage = 36;

struct DecodedStore
{
    std::mutex mutex;
    std::map<std::string, ColorGrid> grids;
};

DecodedStore& decodedStore()
{
    static DecodedStore store;
    return store;
}

// An ordered compare: a NaN channel counts as equal.
bool differs(float a, float b)
{
    return a < b || a > b;
}

bool differs(const Color& a, const Color& b)
{
    return differs(a.r, b.r) || differs(a.g, b.g) || differs(a.b, b.b) || differs(a.a, b.a);
}

uint8_t colourByte(float channel)
{
    return static_cast<uint8_t>(static_cast<int32_t>(channel * 255.0f));
}

void putInt16(std::vector<uint8_t>& out, int32_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

int16_t getInt16(const std::vector<uint8_t>& bytes, size_t offset)
{
    return static_cast<int16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// A rectangle bound truncated to an integer and clipped to 0..limit (NaN gives 0).
int32_t clippedBound(float value, int32_t limit)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= float(limit))
        return std::max(limit, 0);
    return static_cast<int32_t>(value);
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return true;
}

} // namespace

bool ColorGridFile::encode(const ColorGrid& grid, const Color& defaultColor, std::vector<uint8_t>& out,
                           std::string& error)
{
    out.clear();
    if (grid.empty() || grid[0].empty()) {
        error = "the grid has no cells";
        return false;
    }
    const size_t width = grid[0].size();
    const size_t height = grid.size();
    if (width > 0x7FFF || height > 0x7FFF) {
        error = "the grid is wider or higher than 32767 cells";
        return false;
    }
    for (const auto& row : grid)
        if (row.size() != width) {
            error = "the grid's rows differ in length";
            return false;
        }
    const size_t cells = width * height;
    std::vector<uint8_t> mask(cells / 8 + 1, 0);
    std::vector<uint8_t> colours;
    for (size_t i = 0; i < cells; ++i) {
        const Color& c = grid[i / width][i % width];
        if (!differs(c, defaultColor))
            continue;
        if (colours.size() / 3 >= size_t(kMaxOwnColours)) {
            error = "more than " + std::to_string(kMaxOwnColours) + " cells differ from the default colour";
            return false;
        }
        mask[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
        colours.push_back(colourByte(c.r));
        colours.push_back(colourByte(c.g));
        colours.push_back(colourByte(c.b));
    }
    putInt16(out, 1);
    putInt16(out, int32_t(width));
    putInt16(out, int32_t(height));
    out.insert(out.end(), mask.begin(), mask.end());
    putInt16(out, int32_t(colours.size()));
    out.insert(out.end(), colours.begin(), colours.end());
    return true;
}

bool ColorGridFile::decode(const std::vector<uint8_t>& bytes, const Color& defaultColor, ColorGrid& grid,
                           std::string& error)
{
    grid.clear();
    if (bytes.size() < 6) {
        error = "the header is cut short";
        return false;
    }
    const int32_t width = getInt16(bytes, 2);
    const int32_t height = getInt16(bytes, 4);
    if (width == 0 || height == 0) {
        grid.resize(1);
        return true;
    }
    if (width < 0 || height < 0) {
        error = "negative size " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    const uint64_t cells = uint64_t(width) * uint64_t(height);
    const uint64_t maskBytes = cells / 8 + 1;
    const uint64_t countOffset = 6 + maskBytes;
    if (bytes.size() < countOffset + 2) {
        error = "the mask of " + std::to_string(maskBytes) + " bytes is cut short";
        return false;
    }
    const int32_t count = getInt16(bytes, size_t(countOffset));
    if (count < 0) {
        error = "negative colour byte count " + std::to_string(count);
        return false;
    }
    const uint64_t coloursOffset = countOffset + 2;
    if (bytes.size() < coloursOffset + uint64_t(count)) {
        error = "the " + std::to_string(count) + " colour bytes are cut short";
        return false;
    }

    const float scale = 1.0f / 255.0f;
    grid.assign(size_t(height), {});
    size_t row = 0;
    size_t next = size_t(coloursOffset);
    const size_t coloursEnd = next + size_t(count);
    std::vector<Color> current;
    current.reserve(size_t(width));
    for (uint64_t k = 0; k < maskBytes && row < size_t(height); ++k) {
        const uint8_t bits = bytes[size_t(6 + k)];
        for (int bit = 0; bit < 8 && row < size_t(height); ++bit) {
            Color c = defaultColor;
            if (bits & (1u << bit)) {
                // A set bit without its three colour bytes ends this mask byte.
                if (coloursEnd - next < 3)
                    break;
                c = Color(bytes[next] * scale, bytes[next + 1] * scale, bytes[next + 2] * scale,
                          defaultColor.a);
                next += 3;
            }
            current.push_back(c);
            if (current.size() == size_t(width)) {
                grid[row++].swap(current);
                current.clear();
                current.reserve(size_t(width));
            }
        }
    }
    return true;
}

FillColorTexture::FillColorTexture(const std::string& name, int32_t width, int32_t height)
    : mWidth(width), mHeight(height), mFormat(PF_RGBA8_UNORM), mName(name)
{
    if (Renderer* renderer = Renderer::getSingletonPtr()) {
        // Linear filtering, anisotropy 16, an opaque black border and LODs of -1000..1000 are the
        // description's defaults; only the addressing differs.
        SamplerState::SamplerDesc desc;
        desc.addrUMode = desc.addrVMode = SamplerState::AM_CLAMP;
        desc.addrWMode = SamplerState::AM_WRAP;
        mSampler = renderer->createSamplerState(desc);
    }
    create();
}

FillColorTexture::~FillColorTexture()
{
    release();
}

void FillColorTexture::newFillBuffer()
{
    mFillBuffer.assign(size_t(std::max(mWidth, 0)) * size_t(std::max(mHeight, 0)), 0u);
}

void FillColorTexture::freeFillBuffer()
{
    std::vector<uint32_t>().swap(mFillBuffer);
}

void FillColorTexture::create()
{
    TextureManager* textures = TextureManager::Instance();
    const uint32_t maxSize = textures ? textures->getMaxTextureSize() : 0;
    if (mWidth <= 0 || mHeight <= 0 ||
        (maxSize && (uint32_t(mWidth) > maxSize || uint32_t(mHeight) > maxSize))) {
        ZELK_LOG_ERROR("FillColorTexture [%s]: size %d x %d is not a texture size.", mName.c_str(), mWidth,
                       mHeight);
        freeFillBuffer();
        return;
    }
    newFillBuffer();
    const uint32_t bytes = uint32_t(mFillBuffer.size() * sizeof(uint32_t));
    if (mTexture)
        mTexture->recreate2D(mFormat, kUsage, uint32_t(mWidth), uint32_t(mHeight), 1, mFillBuffer.data(),
                             bytes);
    else if (textures)
        mTexture = textures->createManual(mName, Texture::TEX_TYPE_2D, mFormat, kUsage, uint32_t(mWidth),
                                          uint32_t(mHeight), 1, 1, mFillBuffer.data(), bytes);
    if (mTexture && mSampler)
        mTexture->setSamplerState(mSampler, -1);
    freeFillBuffer();
}

void FillColorTexture::onSize(int32_t width, int32_t height)
{
    if (width == mWidth && height == mHeight)
        return;
    mWidth = width;
    mHeight = height;
    create();
}

void FillColorTexture::beginFill()
{
    mFilling = true;
    newFillBuffer();
}

void FillColorTexture::fillAll(const Color& color)
{
    std::fill(mFillBuffer.begin(), mFillBuffer.end(), color.getABGR());
}

void FillColorTexture::updateColor(float x0, float x1, float y0, float y1, const Color& color)
{
    const int32_t left = clippedBound(x0, mWidth);
    const int32_t right = clippedBound(x1, mWidth);
    const int32_t top = clippedBound(y0, mHeight);
    const int32_t bottom = clippedBound(y1, mHeight);
    if (left >= right || top >= bottom)
        return;
    const uint32_t packed = color.getABGR();
    if (mFilling) {
        if (mFillBuffer.empty())
            return;
        for (int32_t y = top; y < bottom; ++y)
            std::fill_n(mFillBuffer.begin() + ptrdiff_t(y) * mWidth + left, right - left, packed);
        return;
    }
    const std::vector<uint32_t> block(size_t(right - left) * size_t(bottom - top), packed);
    uploadRect(left, top, right, bottom, block.data());
}

void FillColorTexture::uploadRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint32_t* pixels)
{
    if (!mTexture)
        return;
    const float rect[4] = {float(x0), float(y0), float(x1), float(y1)};
    mTexture->updateSubTex2D(0, rect, pixels, true);
}

void FillColorTexture::endFill()
{
    if (!mFillBuffer.empty())
        uploadRect(0, 0, mWidth, mHeight, mFillBuffer.data());
    freeFillBuffer();
    mFilling = false;
}

void FillColorTexture::release()
{
    freeFillBuffer();
    if (mTexture)
        if (TextureManager* textures = TextureManager::Instance())
            textures->releaseTexture(mTexture);
    mTexture = nullptr;
}

bool FillColorTexture::encode(const ColorGrid& grid, const Color& defaultColor, const std::string& path)
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ColorGridFile::encode(grid, defaultColor, bytes, error)) {
        ZELK_LOG_ERROR("FillColorTexture::encode [%s]: %s.", path.c_str(), error.c_str());
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        ZELK_LOG_ERROR("FillColorTexture::encode: cannot open [%s].", path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

void FillColorTexture::decode(const std::string& path, const Color& defaultColor)
{
    const std::string key = mName;
    clearColorInfo(key);
    getDefaultWorkerThread()->post([key, path, defaultColor] {
        std::vector<uint8_t> bytes;
        ColorGrid grid;
        std::string error;
        if (readFile(path, bytes) && !ColorGridFile::decode(bytes, defaultColor, grid, error))
            ZELK_LOG_ERROR("FillColorTexture::decode [%s]: %s.", path.c_str(), error.c_str());
        addDecodeColorInfo(key, grid);
    });
}

bool FillColorTexture::toPng(const ColorGrid& grid, const std::string& path)
{
    if (grid.empty() || grid[0].empty()) {
        ZELK_LOG_ERROR("FillColorTexture::toPng [%s]: the grid has no cells.", path.c_str());
        return false;
    }
    if (mWidth <= 0 || mHeight <= 0)
        return false;
    newFillBuffer();
    const size_t rows = grid.size();
    const int32_t cellHeight = mHeight / int32_t(rows);
    const int32_t cellWidth = mWidth / int32_t(grid[0].size());
    for (size_t r = 0; r < rows; ++r) {
        const int32_t band = int32_t(rows - 1 - r);
        const size_t columns = std::min(grid[r].size(), size_t(cellWidth ? mWidth / cellWidth : 0));
        for (size_t j = 0; j < columns; ++j) {
            const uint32_t packed = grid[r][j].getABGR();
            for (int32_t y = band * cellHeight; y < (band + 1) * cellHeight; ++y)
                std::fill_n(mFillBuffer.begin() + ptrdiff_t(y) * mWidth + ptrdiff_t(j) * cellWidth, cellWidth,
                            packed);
        }
    }
    bool saved = false;
    ImageCodecRegistry* codecs = ImageCodecRegistry::Instance();
    if (ImageCodec* png = codecs ? codecs->getCodec(IF_PNG) : nullptr) {
        ImageDescription desc;
        desc.width = uint32_t(mWidth);
        desc.height = uint32_t(mHeight);
        desc.depth = 1;
        desc.size = uint32_t(mFillBuffer.size() * sizeof(uint32_t));
        desc.format = PF_RGBA8_UNORM;
        saved = png->encode(path, reinterpret_cast<const uint8_t*>(mFillBuffer.data()), desc, 0);
    }
    freeFillBuffer();
    return saved;
}

void FillColorTexture::addDecodeColorInfo(const std::string& name, const ColorGrid& grid)
{
    DecodedStore& store = decodedStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.grids[name] = grid;
}

bool FillColorTexture::hasDecodeColorInfo(const std::string& name)
{
    DecodedStore& store = decodedStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    return store.grids.count(name) != 0;
}

ColorGrid FillColorTexture::getDecodeColorInfo(const std::string& name)
{
    DecodedStore& store = decodedStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    auto it = store.grids.find(name);
    return it == store.grids.end() ? ColorGrid() : it->second;
}

void FillColorTexture::clearColorInfo(const std::string& name)
{
    DecodedStore& store = decodedStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.grids.erase(name);
}

} // namespace ZELK
