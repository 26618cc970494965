#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Math/Color.h"
#include "Math/Matrix4.h"
#include "Memory/AllocPolicy.h"
#include "Render/RenderInput.h"

namespace ZELK {

class GPUBuffer;
class Texture;

// What a tessellator queue needs to draw one batch: its buffers, the counts and the texture.
struct TessDraw
{
    GPUBuffer* vertexBuffer = nullptr;
    uint32_t stride = 0;
    GPUBuffer* indexBuffer = nullptr;
    uint32_t indexCount = 0;
    uint32_t vertexCount = 0;
    uint32_t topology = PT_TRIANGLE_LIST;
    Texture* texture = nullptr;
};

// Quads of four vertices staged on the CPU and uploaded into one GPU vertex buffer; the index
// buffer is one of the tessellation manager's shared quad buffers. Two rhythms exist: staged
// batches hold either the CPU array (between begin and end) or the GPU buffer (after end), never
// both; persistent batches keep both for their lifetime and re-specify the buffer on each end.
class QuadBatch : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    enum Rhythm : uint8_t
    {
        Staged,
        Persistent
    };

    QuadBatch(uint32_t bytesPerQuad, Rhythm rhythm);
    virtual ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // The capacity in quads; the quad count starts again at 0.
    void setCapacity(uint16_t quads);
    void beginPolygon();
    void endPolygon();
    // Frees the CPU array and the GPU buffer; capacity and count become 0.
    void release();

    // The CPU bytes of quad `index` (null outside a begin/end bracket of a staged batch).
    uint8_t* quadData(uint16_t index);
    uint16_t freeQuads() const { return capacity > quadCount ? uint16_t(capacity - quadCount) : 0; }
    uint32_t getBytesPerQuad() const { return mBytesPerQuad; }
    bool hasStaging() const { return !mStaging.empty(); }
    // Lines read 8 indices a quad from the shared quad-line buffer, triangles 6.
    TessDraw describeDraw(bool lineMode) const;

    int32_t kind = 0;
    uint16_t capacity = 0;
    uint16_t quadCount = 0;
    GPUBuffer* vertexBuffer = nullptr; // owned
    GPUBuffer* indexBuffer = nullptr;  // shared, not owned
    Texture* texture = nullptr;

protected:
    void deleteVertexBuffer();

    uint32_t mBytesPerQuad;
    Rhythm mRhythm;
    bool mBuffersCreated = false;
    std::vector<uint8_t> mStaging;
};

// A batch that holds one counted texture reference, given back through the texture manager.
class TexturedQuadBatch : public QuadBatch
{
public:
    using QuadBatch::QuadBatch;
    ~TexturedQuadBatch() override;
    // References the new texture, gives the previous one back, then stores the kind.
    void setTexture(Texture* newTexture, int32_t newKind);
};

// A block section's quads (four 32-byte vertices of the tessellated layout).
class TessRenderable : public TexturedQuadBatch
{
public:
    explicit TessRenderable(uint8_t flag) : TexturedQuadBatch(128, Persistent), flag(flag) {}

    // The texture-coordinate animation of animation frame `frame`: zero without a texture, else
    // (0, width / height, 0, row), where a strip of square frames stacked in the texture steps
    // through its rows (and a strip of 20 runs back and forth).
    void uvAnimation(int32_t frame, float out[4]) const;
    // The colour-list entry of animation frame `frame`; white for an empty list.
    void frameColour(int32_t frame, float out[4]) const;

    int32_t level = 0;
    uint8_t flag;
    std::vector<Color> colourList;
};

// A water surface's quads; kind 0 or 1 is the water queue within a level.
class WaterRenderable : public QuadBatch
{
public:
    explicit WaterRenderable(uint8_t flag) : QuadBatch(24, Persistent), flag(flag) {}
    int32_t level = 0;
    uint8_t flag;
};

// Skinned model quads (four 40-byte vertices each), drawn with the owner's bone rows (three
// four-float rows a bone) and world matrix; kinds 5 and 6 also carry an atlas rectangle.
class SkinedRenderable : public QuadBatch
{
public:
    SkinedRenderable() : QuadBatch(160, Staged) {}
    void setSource(uintptr_t value, int32_t newKind)
    {
        source = value;
        kind = newKind;
    }
    uintptr_t source = 0;
    float brightness[4] = {1, 1, 1, 1};
    const float* boneRows = nullptr; // the owner's
    int32_t boneCount = 0;
    const Matrix4* worldMatrix = nullptr; // the owner's; identity when null
    uint8_t handView = 0;
    float atlasRect[4] = {0, 0, 0, 0};
};

// Textured, coloured quads of the standard queues.
class StandardRenderable : public TexturedQuadBatch
{
public:
    StandardRenderable() : TexturedQuadBatch(96, Staged) {}
};

// Far sections drawn as plain colour (positions only).
class PureColorBlockRenderable : public QuadBatch
{
public:
    PureColorBlockRenderable() : QuadBatch(48, Persistent) {}
};

// Screen widget quads: position and colour.
class WidgetRenderable : public QuadBatch
{
public:
    WidgetRenderable() : QuadBatch(64, Staged) {}
};

// Gizmo quads: position and normal, drawn once per instance (world matrix and colour) with the
// gizmo's view and projection matrices.
class GizmoRenderable : public QuadBatch
{
public:
    struct Instance
    {
        Matrix4 world = Matrix4::IDENTITY;
        float colour[3] = {1, 1, 1};
    };

    GizmoRenderable() : QuadBatch(96, Staged) {}
    Matrix4 matrices[2] = {Matrix4::IDENTITY, Matrix4::IDENTITY}; // view, projection
    float lightPos[3] = {0, 0, 0};
    float scale = 1.0f;
    std::vector<Instance> instances;
    uint8_t drawn = 0; // set when the queue drew it
};

// Text quads: position, colour, texture coordinate; the glyph texture is set with two values the
// manager and the client carry.
class FontRenderable : public QuadBatch
{
public:
    FontRenderable() : QuadBatch(96, Persistent) {}
    void setGlyphTexture(Texture* glyphs, int32_t value, int32_t newKind)
    {
        texture = glyphs;
        glyphValue = value;
        kind = newKind;
    }
    int32_t glyphValue = 0;
};

// An item model's quads in the item vertex layout.
class ItemRenderMesh : public QuadBatch
{
public:
    ItemRenderMesh() : QuadBatch(160, Staged) {}
};

// World effect quads: up to 2048 textured quads of one texture and one effects kind.
class FxRenderable : public TexturedQuadBatch
{
public:
    FxRenderable() : TexturedQuadBatch(112, Persistent) {}
};

// One drawing of an item batch.
struct ItemRenderable
{
    void init(int32_t kind)
    {
        glintTexture = nullptr;
        queueKind = kind;
        worldMatrix = Matrix4::IDENTITY;
        firstPerson = 0;
    }

    ItemRenderMesh* mesh = nullptr; // not owned; the item queue skips a renderable without one
    Texture* glintTexture = nullptr;
    int32_t queueKind = 0;
    float colour[4] = {1, 1, 1, 1};
    Matrix4 worldMatrix = Matrix4::IDENTITY;
    uint8_t firstPerson = 0;
};

// Debug lines: vertices (position, RGBA8 colour) and one index pair per segment, both kept on the
// CPU and in GPU buffers of their own for the batch's lifetime.
class LineRenderable : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    static constexpr uint32_t kVertexBytes = 16;

    explicit LineRenderable(int32_t kind) : kind(kind) {}
    ~LineRenderable();
    LineRenderable(const LineRenderable&) = delete;
    LineRenderable& operator=(const LineRenderable&) = delete;

    void setCapacity(uint16_t vertices);
    void beginPolygon();
    // Reserves `count` vertices of one open polyline; false (nothing changes) when they do not fit
    // or `count` is 0. On success `out` is where the caller writes them.
    bool lockPolyline(uint16_t count, uint8_t*& out);
    void endPolygon();
    void release();
    TessDraw describeDraw() const;

    int32_t kind;
    uint16_t capacity = 0;
    uint16_t vertexCount = 0;
    uint16_t segmentCount = 0;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    GPUBuffer* vertexBuffer = nullptr;
    GPUBuffer* indexBuffer = nullptr;
    bool buffersCreated = false;
    float width = 1.0f;
};

} // namespace ZELK
