#include "Model/SubMesh.h"

#include "Model/MeshBatchRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Image/PixelFormat.h"
#include "Log/Log.h"
#include "Render/GPUBuffer.h"
#include "Render/RenderInput.h"
#include "Render/Renderer.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {

constexpr uint32_t kStaticUsage = 4;

GPUBuffer* makeBuffer(uint32_t kind, std::vector<uint8_t>& bytes)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer || bytes.empty())
        return nullptr;
    return renderer->createBuffer(kind, kStaticUsage, Buffer(uint32_t(bytes.size()), bytes.data(), false));
}

} // namespace

uint32_t SubMesh::sizeOf(uint32_t e)
{
    return PixelUtil::getNumElemBytes(formatOf(e));
}

SubMesh::~SubMesh()
{
    release();
}

void SubMesh::createGPUBuffers()
{
    if (vertexBuffer || indexBuffer) {
        ZELK_LOG_WARNING("subMesh::createGPUBuffers find no null buffer mesh name [%s]", name.c_str());
        return;
    }
    vertexData.resize(size_t(vertexCount) * vertexStride);
    indexData.resize(size_t(indexCount) * indexStride);
    vertexBuffer = makeBuffer(GPUBuffer::GBT_VERTEX, vertexData);
    indexBuffer = makeBuffer(GPUBuffer::GBT_INDEX, indexData);
}

bool SubMesh::createGPUBuffersChain()
{
    for (SubMesh* s = this; s; s = s->next)
        s->createGPUBuffers();
    return true;
}

Texture** SubMesh::slot(uint32_t index)
{
    Texture** slots[kTextureSlots] = {&texture0, &texture1, &normalMap, &texture3, &specularMap};
    return index < kTextureSlots ? slots[index] : nullptr;
}

Texture* SubMesh::getTextureSlot(uint32_t index) const
{
    Texture** held = const_cast<SubMesh*>(this)->slot(index);
    return held ? *held : nullptr;
}

void SubMesh::setTexture(uint32_t index, Texture* texture)
{
    Texture** held = slot(index);
    if (!held) {
        ZELK_LOG_ERROR("submesh set Texture uint[%u] out of range", index);
        return;
    }
    if (*held == texture)
        return;
    if (texture)
        texture->addRef();
    if (*held)
        if (TextureManager* textures = TextureManager::Instance())
            textures->releaseTexture(*held);
    *held = texture;
}

bool SubMesh::hasVertexElement(uint16_t semantic) const
{
    return std::any_of(vertexElements.begin(), vertexElements.end(),
                       [semantic](uint32_t e) { return semanticOf(e) == semantic; });
}

void SubMesh::reshapeVertices(uint32_t at, int32_t size, const std::vector<uint8_t>& insert)
{
    const uint32_t newStride = uint32_t(int32_t(vertexStride) + size);
    std::vector<uint8_t> out(size_t(vertexCount) * newStride, 0);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        const uint8_t* src = vertexData.data() + size_t(v) * vertexStride;
        uint8_t* dst = out.data() + size_t(v) * newStride;
        std::memcpy(dst, src, at);
        if (size >= 0) {
            if (size_t(v + 1) * size <= insert.size())
                std::memcpy(dst + at, insert.data() + size_t(v) * size, size_t(size));
            std::memcpy(dst + at + size, src + at, vertexStride - at);
        } else {
            std::memcpy(dst + at, src + at - size, vertexStride - at + size);
        }
    }
    vertexData.swap(out);
    vertexStride = newStride;
}

void SubMesh::remakeVertexBuffer()
{
    if (vertexBuffer)
        GPUBuffer::delayRelease(vertexBuffer, name.c_str());
    vertexBuffer = makeBuffer(GPUBuffer::GBT_VERTEX, vertexData);
}

void SubMesh::addVertexElement(uint32_t e, const std::vector<uint8_t>& perVertex)
{
    if (hasVertexElement(semanticOf(e)))
        return;
    uint32_t offset = 0;
    auto it = vertexElements.begin();
    for (; it != vertexElements.end() && semanticOf(*it) < semanticOf(e); ++it)
        offset += sizeOf(*it);
    vertexElements.insert(it, e);
    vertexData.resize(size_t(vertexCount) * vertexStride);
    reshapeVertices(offset, int32_t(sizeOf(e)), perVertex);
    remakeVertexBuffer();
}

void SubMesh::removeVertexElement(uint16_t semantic)
{
    uint32_t offset = 0;
    auto it = vertexElements.begin();
    for (; it != vertexElements.end() && semanticOf(*it) != semantic; ++it)
        offset += sizeOf(*it);
    if (it == vertexElements.end())
        return;
    const uint32_t size = sizeOf(*it);
    vertexElements.erase(it);
    vertexData.resize(size_t(vertexCount) * vertexStride);
    reshapeVertices(offset, -int32_t(size), {});
    remakeVertexBuffer();
}

bool SubMesh::prepareBatchTexCoord()
{
    if (hasVertexElement(VS_TEXCOORD2))
        return false;
    vertexData.resize(size_t(vertexCount) * vertexStride);
    for (uint32_t& e : vertexElements) {
        if (semanticOf(e) != VS_TEXCOORD1)
            continue;
        if (formatOf(e) == PF_RGB32_FLOAT)
            return true;
        if (formatOf(e) != PF_RG32_FLOAT)
            return false;
        e = element(VS_TEXCOORD1, PF_RGB32_FLOAT);
        reshapeVertices(vertexStride, 4, {});
        return true;
    }
    vertexElements.push_back(element(VS_TEXCOORD1, PF_RGB32_FLOAT));
    reshapeVertices(vertexStride, 12, {});
    texCoord1Added = true;
    return true;
}

namespace {

Vector3 readVec3(const uint8_t* at)
{
    float f[3];
    std::memcpy(f, at, sizeof f);
    return Vector3(f[0], f[1], f[2]);
}

bool lessByPositionThenNormal(const uint8_t* a, const uint8_t* b)
{
    float fa[6], fb[6];
    std::memcpy(fa, a, sizeof fa);
    std::memcpy(fb, b, sizeof fb);
    return std::lexicographical_compare(fa, fa + 6, fb, fb + 6);
}

} // namespace

void SubMesh::buildInflatedVertexBuffer(float distance)
{
    if (std::fabs(inflateDistance - distance) < 1e-5f)
        return;
    inflateDistance = distance;
    delete inflatedVertexBuffer;
    inflatedVertexBuffer = nullptr;
    vertexData.resize(size_t(vertexCount) * vertexStride);
    inflatedVertexData = vertexData;
    // Positions and normals are the first six floats of a vertex.
    if (vertexStride < 24)
        return;
    std::vector<uint8_t*> sorted;
    for (uint32_t v = 0; v < vertexCount; ++v)
        sorted.push_back(inflatedVertexData.data() + size_t(v) * vertexStride);
    std::sort(sorted.begin(), sorted.end(), lessByPositionThenNormal);
    size_t first = 0;
    while (first < sorted.size()) {
        size_t last = first + 1;
        while (last < sorted.size()) {
            const Vector3 d = readVec3(sorted[last]) - readVec3(sorted[last - 1]);
            if (std::fabs(d.x) > 1e-5f || std::fabs(d.y) > 1e-5f || std::fabs(d.z) > 1e-5f)
                break;
            ++last;
        }
        Vector3 n;
        for (size_t i = first; i < last; ++i) {
            Vector3 normal = readVec3(sorted[i] + 12);
            normal.normalize();
            n += normal;
        }
        n.normalize();
        for (size_t i = first; i < last; ++i) {
            const Vector3 p = readVec3(sorted[i]) + n * distance;
            const float f[3] = {p.x, p.y, p.z};
            std::memcpy(sorted[i], f, sizeof f);
        }
        first = last;
    }
    inflatedVertexBuffer = makeBuffer(GPUBuffer::GBT_VERTEX, inflatedVertexData);
}

uint64_t SubMesh::getMemorySize() const
{
    uint64_t size = sizeof(SubMesh) + vertexData.size() + indexData.size() + inflatedVertexData.size();
    for (const GPUBuffer* buffer : {vertexBuffer, indexBuffer, inflatedVertexBuffer})
        if (buffer)
            size += buffer->getSize();
    for (const Texture* texture : {texture0, normalMap, texture3, specularMap, texture1})
        if (texture)
            size += texture->getSize();
    return size + (next ? next->getMemorySize() : 0);
}

void SubMesh::release()
{
    delete next;
    next = nullptr;
    vertexData.clear();
    indexData.clear();
    for (GPUBuffer** buffer : {&vertexBuffer, &indexBuffer}) {
        if (*buffer)
            GPUBuffer::delayRelease(*buffer, name.c_str());
        *buffer = nullptr;
    }
    inflatedVertexData.clear();
    delete inflatedVertexBuffer;
    inflatedVertexBuffer = nullptr;
    TextureManager* textures = TextureManager::Instance();
    for (Texture** held : {&texture0, &texture1, &normalMap, &texture3, &specularMap}) {
        if (*held && textures)
            textures->releaseTexture(*held);
        *held = nullptr;
    }
}

bool SubMesh::checkVertexFormatForBatch(int32_t kind, int32_t batchIndex) const
{
    MeshBatchRenderer* batches = MeshBatchRenderer::Instance();
    if (!batches)
        return false;
    const MeshBatchRenderer::VertexFormat own{vertexStride, indexStride, vertexElements};
    const MeshBatchRenderer::VertexFormat& registered = batches->getVertexFormat(kind, batchIndex);
    if (registered.vertexStride == 0) {
        batches->setVertexFormat(kind, batchIndex, own);
        return true;
    }
    if (registered.vertexStride == own.vertexStride && registered.indexStride == own.indexStride &&
        registered.elements == own.elements)
        return true;
    ZELK_LOG_ERROR("SubMesh vertex format mismatched ! : %s", materialName.c_str());
    return false;
}

const SubMesh::GeometryCopy& SubMesh::getGeometryCopy()
{
    if (geometryCopy)
        return *geometryCopy;
    geometryCopy = std::make_unique<GeometryCopy>();
    GeometryCopy& copy = *geometryCopy;
    for (uint32_t v = 0; v < vertexCount && vertexStride; ++v) {
        const uint8_t* at = vertexData.data() + size_t(v) * vertexStride;
        auto floats = [&at](std::vector<float>& out, int n) {
            for (int i = 0; i < n; ++i, at += 4) {
                float f;
                std::memcpy(&f, at, 4);
                out.push_back(f);
            }
        };
        floats(copy.positions, 3);
        if (hasNormals)
            floats(copy.normals, 3);
        if (hasColours)
            for (int i = 0; i < 4; ++i)
                copy.colours.push_back(float(*at++) * 0.003921569f);
        floats(copy.texCoords, 2);
    }
    for (uint32_t i = 0; i < indexCount; ++i) {
        if (indexStride == 2) {
            uint16_t index;
            std::memcpy(&index, indexData.data() + size_t(i) * 2, 2);
            copy.indices.push_back(index);
        } else {
            uint32_t index;
            std::memcpy(&index, indexData.data() + size_t(i) * 4, 4);
            copy.indices.push_back(index);
        }
    }
    return copy;
}

bool SubMesh::compareVertexKeys(const float a[6], const float b[6])
{
    return std::lexicographical_compare(a, a + 6, b, b + 6);
}

bool SubMesh::addAtlasTexCoords(const AtlasPlacement& placement)
{
    uint16_t format = 0;
    bool hasTexCoord = false;
    for (uint32_t e : vertexElements) {
        if (semanticOf(e) == VS_TEXCOORD2 || semanticOf(e) == VS_TEXCOORD3)
            return false;
        if (semanticOf(e) == VS_TEXCOORD && !hasTexCoord) {
            hasTexCoord = true;
            format = formatOf(e);
        }
    }
    if (!hasTexCoord)
        return true;
    if (format == 0)
        format = PF_RG32_FLOAT;
    vertexElements.push_back(element(VS_TEXCOORD2, format));
    vertexElements.push_back(element(VS_TEXCOORD3, format));
    const uint32_t size = PixelUtil::getNumElemBytes(format);
    const float values[4] = {
        float(placement.x) / float(placement.totalWidth), float(placement.y) / float(placement.totalHeight),
        float(std::max(placement.x + placement.width, placement.x)) / float(placement.totalWidth),
        float(std::max(placement.y + placement.height, placement.y)) / float(placement.totalHeight)};
    // Two values a coordinate, each written in half of the format's size.
    std::vector<uint8_t> extra(2 * size_t(size));
    for (int i = 0; i < 4; ++i) {
        uint8_t* out = extra.data() + size_t(i) * size / 2;
        if (size / 2 >= 4) {
            std::memcpy(out, &values[i], 4);
        } else {
            const uint16_t half = floatToHalf(values[i]);
            std::memcpy(out, &half, 2);
        }
    }
    const uint32_t newStride = vertexStride + 2 * size;
    std::vector<uint8_t> rebuilt(size_t(vertexCount) * newStride);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        std::memcpy(rebuilt.data() + size_t(v) * newStride, vertexData.data() + size_t(v) * vertexStride,
                    vertexStride);
        std::memcpy(rebuilt.data() + size_t(v) * newStride + vertexStride, extra.data(), extra.size());
    }
    vertexData.swap(rebuilt);
    vertexStride = newStride;
    return true;
}

uint16_t SubMesh::floatToHalf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const uint16_t sign = uint16_t((bits >> 16) & 0x8000u);
    bits = (bits & 0x7FFFFFFFu) + 0x1000u;
    const int32_t e = int32_t(bits >> 23);
    if (e > 143)
        return uint16_t(sign | 0x7FFF);
    if (e >= 113)
        return uint16_t(sign | uint16_t(((e - 112) << 10) | ((bits >> 13) & 0x3FF)));
    if (e >= 102) {
        const uint32_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
        return uint16_t(sign | uint16_t(mantissa >> (126 - e)));
    }
    return sign;
}

} // namespace ZELK
