#include "Tessolator/TessBatches.h"

#include <cstring>

#include "Debug/SwitchableProfiler.h"
#include "Render/GPUBuffer.h"
#include "Render/Renderer.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {

// Usage 6 selects dynamic storage.
constexpr uint32_t kDynamicUsage = 6;

GPUBuffer* createVertexBufferFrom(const void* bytes, uint32_t size)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer)
        return nullptr;
    Buffer data(size, const_cast<void*>(bytes), false);
    return renderer->createVertexBuffer(kDynamicUsage, data);
}

void respecify(GPUBuffer* buffer, const void* bytes, uint32_t size)
{
    if (!buffer)
        return;
    Buffer data(size, const_cast<void*>(bytes), false);
    buffer->updateData(0, data);
}

} // namespace

QuadBatch::QuadBatch(uint32_t bytesPerQuad, Rhythm rhythm) : mBytesPerQuad(bytesPerQuad), mRhythm(rhythm) {}

QuadBatch::~QuadBatch()
{
    release();
}

void QuadBatch::setCapacity(uint16_t quads)
{
    capacity = quads;
    quadCount = 0;
}

void QuadBatch::deleteVertexBuffer()
{
    delete vertexBuffer;
    vertexBuffer = nullptr;
}

void QuadBatch::beginPolygon()
{
    if (mRhythm == Staged) {
        mStaging.assign(size_t(capacity) * mBytesPerQuad, 0);
        deleteVertexBuffer();
    } else if (!mBuffersCreated) {
        mStaging.assign(size_t(capacity) * mBytesPerQuad, 0);
        vertexBuffer = createVertexBufferFrom(mStaging.data(), uint32_t(mStaging.size()));
        mBuffersCreated = true;
    }
    quadCount = 0;
}

void QuadBatch::endPolygon()
{
    const uint32_t bytes = uint32_t(quadCount) * mBytesPerQuad;
    if (mRhythm == Persistent) {
        respecify(vertexBuffer, mStaging.data(), bytes);
        return;
    }
    deleteVertexBuffer();
    vertexBuffer = createVertexBufferFrom(mStaging.data(), bytes);
    std::vector<uint8_t>().swap(mStaging);
}

void QuadBatch::release()
{
    std::vector<uint8_t>().swap(mStaging);
    deleteVertexBuffer();
    capacity = 0;
    quadCount = 0;
    mBuffersCreated = false;
}

uint8_t* QuadBatch::quadData(uint16_t index)
{
    const size_t offset = size_t(index) * mBytesPerQuad;
    return offset + mBytesPerQuad <= mStaging.size() ? mStaging.data() + offset : nullptr;
}

TessDraw QuadBatch::describeDraw(bool lineMode) const
{
    TessDraw draw;
    draw.vertexBuffer = vertexBuffer;
    draw.stride = mBytesPerQuad / 4;
    draw.indexBuffer = indexBuffer;
    draw.indexCount = uint32_t(quadCount) * (lineMode ? 8 : 6);
    draw.vertexCount = uint32_t(quadCount) * 4;
    draw.topology = lineMode ? PT_LINE_LIST : PT_TRIANGLE_LIST;
    draw.texture = texture;
    return draw;
}

TexturedQuadBatch::~TexturedQuadBatch()
{
    setTexture(nullptr, kind);
}

void TexturedQuadBatch::setTexture(Texture* newTexture, int32_t newKind)
{
    if (newTexture)
        newTexture->addRef();
    if (texture) {
        if (TextureManager* textures = TextureManager::Instance())
            textures->releaseTexture(texture);
        else
            texture->removeRef();
    }
    kind = newKind;
    texture = newTexture;
}

LineRenderable::~LineRenderable()
{
    release();
}

void LineRenderable::setCapacity(uint16_t vertices)
{
    capacity = vertices;
    vertexCount = 0;
    segmentCount = 0;
}

void LineRenderable::beginPolygon()
{
    if (vertices.empty()) {
        vertices.assign(size_t(capacity) * kVertexBytes, 0);
        indices.assign(size_t(capacity) * 2, 0);
    }
    vertexCount = 0;
    segmentCount = 0;
}

bool LineRenderable::lockPolyline(uint16_t count, uint8_t*& out)
{
    if (count == 0 || uint32_t(capacity) < uint32_t(vertexCount) + count)
        return false;
    out = vertices.data() + size_t(vertexCount) * kVertexBytes;
    for (uint16_t i = 0; i + 1 < count; ++i) {
        indices[size_t(segmentCount + i) * 2] = uint16_t(vertexCount + i);
        indices[size_t(segmentCount + i) * 2 + 1] = uint16_t(vertexCount + i + 1);
    }
    vertexCount = uint16_t(vertexCount + count);
    segmentCount = uint16_t(segmentCount + count - 1);
    return true;
}

void LineRenderable::endPolygon()
{
    ZELK_PROFILE_SCOPE("ZELK::LineRenderable::endPolygon");
    if (vertexCount == 0)
        return;
    const uint32_t vertexBytes = uint32_t(vertexCount) * kVertexBytes;
    const uint32_t indexBytes = uint32_t(segmentCount) * 4;
    if (buffersCreated) {
        respecify(vertexBuffer, vertices.data(), vertexBytes);
        respecify(indexBuffer, indices.data(), indexBytes);
        return;
    }
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer)
        return;
    Buffer vertexData(vertexBytes, vertices.data(), false);
    Buffer indexData(indexBytes, indices.data(), false);
    vertexBuffer = renderer->createVertexBuffer(kDynamicUsage, vertexData);
    indexBuffer = renderer->createIndexBuffer(kDynamicUsage, indexData);
    buffersCreated = true;
}

void LineRenderable::release()
{
    std::vector<uint8_t>().swap(vertices);
    std::vector<uint16_t>().swap(indices);
    delete vertexBuffer;
    delete indexBuffer;
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
    buffersCreated = false;
    vertexCount = 0;
}

TessDraw LineRenderable::describeDraw() const
{
    TessDraw draw;
    draw.vertexBuffer = vertexBuffer;
    draw.stride = kVertexBytes;
    draw.indexBuffer = indexBuffer;
    draw.indexCount = uint32_t(segmentCount) * 2;
    draw.vertexCount = vertexCount;
    draw.topology = PT_LINE_LIST;
    return draw;
}

void TessRenderable::uvAnimation(int32_t frame, float out[4]) const
{
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    const uint32_t w = texture ? texture->getWidth() : 0, h = texture ? texture->getHeight() : 0;
    if (w == 0 || h == 0)
        return;
    out[1] = float(w) / float(h);
    const int64_t a = frame;
    int64_t f = a;
    if (w != h) {
        // A texture no taller than wide has no strip to step through.
        const int64_t e = h > w ? a % int64_t(h - w) : 0;
        f = e / int64_t(w);
        if (h / w == 20 && (a / 20) % 2 == 1)
            f = 19 - e;
    }
    out[3] = float(f);
}

void TessRenderable::frameColour(int32_t frame, float out[4]) const
{
    const Color c =
        colourList.empty() ? Color(1, 1, 1, 1) : colourList[size_t(uint32_t(frame)) % colourList.size()];
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

} // namespace ZELK
