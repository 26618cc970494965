#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Math/Color.h"

namespace ZELK {

class SamplerState;
class Texture;

// Rows of colours; a grid written to a file is rectangular (every row as long as row 0).
using ColorGrid = std::vector<std::vector<Color>>;

// The colour-grid file: a 6-byte header (version, width, height as little-endian 16-bit values), a
// bit mask with one bit per cell telling which cells carry their own colour, a 16-bit count of
// colour bytes and three bytes R, G, B for each such cell. The other cells take the default colour.
namespace ColorGridFile {
// Cells that may differ from the default: the colour byte count is a signed 16-bit value.
constexpr int32_t kMaxOwnColours = 0x7FFF / 3;

// The file bytes of a grid; false (and nothing in `out`) when the grid is empty, not rectangular,
// wider or higher than 32767 cells or has more than kMaxOwnColours cells of their own colour.
bool encode(const ColorGrid& grid, const Color& defaultColor, std::vector<uint8_t>& out, std::string& error);
// The grid of the bytes of a file. A width or height of 0 gives one empty row. False, with the
// reason, for a negative size, a truncated file or a negative colour byte count.
bool decode(const std::vector<uint8_t>& bytes, const Color& defaultColor, ColorGrid& grid,
            std::string& error);
} // namespace ColorGridFile

// A 2D RGBA texture that scripts paint with flat colours: the whole texture or rectangles, straight
// onto the GPU texture or into a fill buffer uploaded at the end of the fill. Beside it, colour
// grids go to and from colour-grid files (decoded on the default worker thread into a process-wide
// store keyed by the texture's name) and out as PNG pictures.
class FillColorTexture
{
public:
    FillColorTexture(const std::string& name, int32_t width, int32_t height);
    ~FillColorTexture();
    FillColorTexture(const FillColorTexture&) = delete;
    FillColorTexture& operator=(const FillColorTexture&) = delete;

    const std::string& getTextureName() const { return mName; }
    int32_t getWidth() const { return mWidth; }
    int32_t getHeight() const { return mHeight; }
    Texture* getTexture() const { return mTexture; }
    bool isFilling() const { return mFilling; }

    // Makes the GPU texture, or resets it to the stored size, cleared to transparent black. A fill
    // that was running loses its buffer and has to begin again.
    void create();
    void onSize(int32_t width, int32_t height);
    void beginFill();
    void fillAll(const Color& color);
    // Columns [x0, x1) and rows [y0, y1), each bound truncated and clipped to the texture.
    void updateColor(float x0, float x1, float y0, float y1, const Color& color);
    void endFill();
    void release();

    // Writes the grid as a colour-grid file; false when the grid cannot be written or the file
    // cannot be opened.
    bool encode(const ColorGrid& grid, const Color& defaultColor, const std::string& path);
    // Reads a colour-grid file on the default worker thread; the grid (empty when the file cannot be
    // read) then waits in the store under this texture's name.
    void decode(const std::string& path, const Color& defaultColor);
    // Draws the grid scaled to the texture's size (its last row at the top) and saves it as PNG.
    bool toPng(const ColorGrid& grid, const std::string& path);

    static void addDecodeColorInfo(const std::string& name, const ColorGrid& grid);
    static bool hasDecodeColorInfo(const std::string& name);
    static ColorGrid getDecodeColorInfo(const std::string& name);
    static void clearColorInfo(const std::string& name);

private:
    void newFillBuffer();
    void freeFillBuffer();
    void uploadRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint32_t* pixels);

    int32_t mWidth;
    int32_t mHeight;
    bool mFilling = false;
    uint16_t mFormat;
    std::shared_ptr<SamplerState> mSampler;
    Texture* mTexture = nullptr;
    std::vector<uint32_t> mFillBuffer;
    std::string mName;
};

} // namespace ZELK
