#include "Model/Mesh.h"

#include <cstring>

#include "Model/MeshMerge.h"
#include "Model/SubMesh.h"
#include "Object/Root.h"
#include "Render/RenderInput.h"

namespace ZELK {

namespace {

// Reads floats one after another.
struct Reader
{
    const uint8_t* at;
    void floats(float* out, int n)
    {
        std::memcpy(out, at, size_t(n) * 4);
        at += n * 4;
    }
    void bytes(uint8_t* out, int n)
    {
        std::memcpy(out, at, size_t(n));
        at += n;
    }
};

// Writes floats, or half floats, one after another.
struct Writer
{
    uint8_t* at;
    bool half;
    void floats(const float* in, int n)
    {
        for (int i = 0; i < n; ++i) {
            if (half) {
                const uint16_t h = SubMesh::floatToHalf(in[i]);
                std::memcpy(at, &h, 2);
                at += 2;
            } else {
                std::memcpy(at, &in[i], 4);
                at += 4;
            }
        }
    }
    void bytes(const void* in, size_t n)
    {
        std::memcpy(at, in, n);
        at += n;
    }
};

bool hasSecondTexCoords(const SubMesh& sub)
{
    return sub.hasVertexElement(VS_TEXCOORD1);
}

// Bytes one vertex of the format takes; a stride smaller than that is refused.
size_t vertexBytesNeeded(const SubMesh& format, bool texCoords, bool normals, bool skinned, size_t floatSize)
{
    return floatSize * (3 + (normals && format.hasNormals ? 3 : 0) + (texCoords ? 2 : 0) +
                        (hasSecondTexCoords(format) ? 2 : 0)) +
           (format.hasColours ? 4 : 0) + (skinned ? 16 : 0);
}

} // namespace

bool Mesh::buildMergeData(MergeLists& lists, uint32_t, uint32_t, const SubMesh& format, uint32_t stride,
                          uint32_t indexSize, uint32_t vertexCount, const uint8_t* vertexBytes,
                          uint32_t triangleCount, const uint8_t* indexBytes, bool dropNormals, bool skinned)
{
    if (vertexBytesNeeded(format, hasTexCoords, true, skinned, 4) > stride || indexSize < 2)
        return false;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        Reader r{vertexBytes + size_t(i) * stride};
        MergeVertex v;
        r.floats(v.position, 3);
        if (format.hasNormals) {
            if (!dropNormals)
                std::memcpy(v.normal, r.at, 12);
            r.at += 12;
        }
        if (format.hasColours)
            r.bytes(v.colour, 4);
        if (hasTexCoords)
            r.floats(v.texCoord, 2);
        if (hasSecondTexCoords(format))
            r.floats(v.texCoord2, 2);
        if (skinned) {
            r.bytes(v.boneIndices, 4);
            r.floats(v.boneWeights, 3);
        }
        lists.vertices.push_back(v);
    }
    for (uint32_t t = 0; t < triangleCount; ++t) {
        MergeTriangle triangle;
        for (int k = 0; k < 3; ++k) {
            uint16_t index;
            std::memcpy(&index, indexBytes + (size_t(t) * 3 + size_t(k)) * indexSize, 2);
            triangle.v[k] = index;
        }
        lists.triangles.push_back(triangle);
    }
    Root* root = Root::getSingletonPtr();
    lists.merge(root && root->render.mergeCmpNormal ? MergeLists::WithNormals
                                                    : MergeLists::ByPositionAndTexCoords);
    return true;
}

bool Mesh::writeMergedSubMesh(const SubMesh& source, SubMesh& target, const MergeLists& lists, bool halfFloat,
                              bool dropNormals, bool skinned)
{
    if (vertexBytesNeeded(source, hasTexCoords, !dropNormals, skinned, halfFloat ? 2 : 4) >
            source.vertexStride ||
        source.indexStride < 2)
        return false;
    target.vertexStride = source.vertexStride;
    target.vertexCount = uint32_t(lists.vertices.size());
    target.vertexData.assign(size_t(target.vertexStride) * target.vertexCount, 0);
    target.indexStride = source.indexStride;
    target.indexCount = uint32_t(lists.triangles.size() * 3);
    target.indexData.assign(size_t(target.indexStride) * target.indexCount, 0);
    for (size_t i = 0; i < lists.vertices.size(); ++i) {
        const MergeVertex& v = lists.vertices[i];
        Writer w{target.vertexData.data() + i * target.vertexStride, halfFloat};
        w.floats(v.position, 3);
        if (source.hasNormals && !dropNormals)
            w.floats(v.normal, 3);
        if (source.hasColours)
            w.bytes(v.colour, 4);
        if (hasTexCoords)
            w.floats(v.texCoord, 2);
        if (hasSecondTexCoords(source))
            w.floats(v.texCoord2, 2);
        if (skinned) {
            w.bytes(v.boneIndices, 4);
            w.bytes(v.boneWeights, 12);
        }
    }
    uint8_t* out = target.indexData.data();
    for (const MergeTriangle& t : lists.triangles)
        for (uint32_t index : t.v) {
            const uint16_t value = uint16_t(index);
            std::memcpy(out, &value, 2);
            out += target.indexStride;
        }
    return true;
}

} // namespace ZELK
