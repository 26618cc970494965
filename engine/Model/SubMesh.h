#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Math/Box.h"
#include "Math/Vector3.h"
#include "Memory/AllocPolicy.h"

namespace ZELK {

class GPUBuffer;
class Mesh;
class Texture;

// One drawable piece of a mesh: interleaved vertex data and 16-bit indices in memory, the GPU
// buffers made from them, the vertex format, its textures and its local bounds.
class SubMesh : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    // Low 16 bits the vertex semantic, high 16 bits the element's pixel format.
    static uint32_t element(uint16_t semantic, uint16_t format)
    {
        return uint32_t(semantic) | uint32_t(format) << 16;
    }
    static uint16_t semanticOf(uint32_t e) { return uint16_t(e & 0xFFFF); }
    static uint16_t formatOf(uint32_t e) { return uint16_t(e >> 16); }
    static uint32_t sizeOf(uint32_t e);
    static constexpr uint32_t kTextureSlots = 5;

    explicit SubMesh(Mesh* mesh) : mesh(mesh) {}
    ~SubMesh();
    SubMesh(const SubMesh&) = delete;
    SubMesh& operator=(const SubMesh&) = delete;

    // Makes both GPU buffers; a sub-mesh that has either already keeps both (with a log line).
    void createGPUBuffers();
    // For this sub-mesh and the rest of its chain.
    bool createGPUBuffersChain();
    // Slots 0 texture0, 1 texture1, 2 normal map, 3 texture3, 4 specular map; others are refused
    // with a log line. Holds one use of the texture.
    void setTexture(uint32_t slot, Texture* texture);
    Texture* getTexture() const { return texture0; }
    Texture* getTextureSlot(uint32_t slot) const;
    uint32_t getIndexCount() const { return indexCount; }
    uint32_t getIndexStride() const { return indexStride; }
    int32_t getTriangleCount() const { return int32_t(indexCount / 3); }
    GPUBuffer* getDrawVertexBuffer() const
    {
        return inflatedVertexBuffer ? inflatedVertexBuffer : vertexBuffer;
    }
    bool hasVertexElement(uint16_t semantic) const;
    // Inserts the element in semantic order with one value per vertex and remakes the vertex buffer.
    void addVertexElement(uint32_t element, const std::vector<uint8_t>& perVertex);
    void removeVertexElement(uint16_t semantic);
    // Makes texture coordinate 1 three floats wide for batching; false where it cannot.
    bool prepareBatchTexCoord();
    // The first sub-mesh of a batch registers its vertex format; later ones must match it.
    bool checkVertexFormatForBatch(int32_t kind, int32_t batchIndex) const;
    // A copy of the vertices moved by the distance along the normals averaged over shared positions.
    void buildInflatedVertexBuffer(float distance);
    uint64_t getMemorySize() const;
    void release();

    // A CPU copy of the geometry for picking and physics, built on first use.
    struct GeometryCopy
    {
        std::vector<float> positions, normals, colours, texCoords;
        std::vector<uint32_t> indices;
    };
    const GeometryCopy& getGeometryCopy();
    // Lexicographic order of (x, y, z, nx, ny, nz), for normal smoothing.
    static bool compareVertexKeys(const float a[6], const float b[6]);
    // Where a texture sits in a texture atlas, in texels.
    struct AtlasPlacement
    {
        int32_t x = 0, y = 0, width = 0, height = 0, totalWidth = 1, totalHeight = 1;
    };
    // Extends every vertex with the atlas rectangle (start, then end) as two more texture
    // coordinates in the first coordinate's format. False when the layout has them already.
    bool addAtlasTexCoords(const AtlasPlacement& placement);
    // IEEE binary16, rounded to nearest; too large gives 0x7FFF with the sign, too small zero.
    static uint16_t floatToHalf(float value);

    std::string name;
    // The diffuse texture name the mesh file gives.
    std::string materialName;
    // The flag bytes and parameter of the mesh file's record; only the second coordinates change
    // the layout.
    bool hasTexCoord1 = false;
    uint8_t flag4 = 0;
    uint32_t parameter = 8;
    Box localBox;
    bool hasNormals = false;
    bool hasColours = false;
    bool texCoord1Added = false;
    uint32_t vertexCount = 0;
    uint32_t vertexStride = 0;
    std::vector<uint8_t> vertexData;
    uint32_t indexCount = 0;
    uint32_t indexStride = 0;
    std::vector<uint8_t> indexData;
    GPUBuffer* vertexBuffer = nullptr;
    GPUBuffer* indexBuffer = nullptr;
    Texture* texture0 = nullptr;
    Texture* normalMap = nullptr;
    Texture* texture3 = nullptr;
    Texture* specularMap = nullptr;
    Texture* emissiveMap = nullptr;
    Texture* texture1 = nullptr;
    std::vector<uint32_t> boneList;
    std::vector<uint32_t> vertexElements;
    Vector3 decalNormal;
    Vector3 decalOrigin;
    int32_t decalId = -1;
    bool decalFlag = false;
    std::vector<uint8_t> inflatedVertexData;
    GPUBuffer* inflatedVertexBuffer = nullptr;
    float inflateDistance = 0.0f;
    Mesh* mesh;
    // The reduced copy (level of detail) of a large static sub-mesh; owned.
    SubMesh* next = nullptr;
    int32_t batchKind = -1;
    int32_t batchIndex = -1;
    std::string batchKey;
    bool batchChecked = false;
    std::unique_ptr<GeometryCopy> geometryCopy;

private:
    Texture** slot(uint32_t index);
    // Rebuilds the vertex data with `size` bytes at byte `at` of each vertex taken from `insert`
    // (one value per vertex, or zeros when empty), or removed when `size` is negative.
    void reshapeVertices(uint32_t at, int32_t size, const std::vector<uint8_t>& insert);
    void remakeVertexBuffer();
};

} // namespace ZELK
