#include "Scene/CpuSkinning.h"

#include <cmath>
#include <cstring>

#include "Image/PixelFormat.h"
#include "Model/SubMesh.h"
#include "Render/RenderInput.h"

namespace ZELK {
namespace CpuSkinning {

namespace {

Vector3 readVec3(const uint8_t* at)
{
    float v[3];
    std::memcpy(v, at, 12);
    return Vector3(v[0], v[1], v[2]);
}

void writeVec3(uint8_t* at, const Vector3& v)
{
    const float f[3] = {v.x, v.y, v.z};
    std::memcpy(at, f, 12);
}

Vector3 transformPoint(const Matrix4& m, const Vector3& p)
{
    return Vector3(p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                   p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                   p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]);
}

// The bone matrix of one vertex influence, or null for an index outside the table or palette.
const Matrix4* boneOf(uint8_t index, const Matrix4* bones, uint32_t boneCount,
                      const std::vector<uint32_t>* table)
{
    uint32_t bone = index;
    if (table) {
        if (index >= table->size())
            return nullptr;
        bone = (*table)[index];
    }
    return bone < boneCount ? &bones[bone] : nullptr;
}

} // namespace

bool SourceLayout::of(const SubMesh& sub, SourceLayout& out)
{
    out = SourceLayout();
    uint32_t offset = 0;
    for (uint32_t e : sub.vertexElements) {
        const uint16_t semantic = SubMesh::semanticOf(e), format = SubMesh::formatOf(e);
        const int32_t at = int32_t(offset);
        if (semantic == VS_POSITION && format == PF_RGB32_FLOAT)
            out.position = at;
        else if (semantic == VS_NORMAL && format == PF_RGB32_FLOAT)
            out.normal = at;
        else if (semantic == VS_COLOR && format == PF_RGBA8_UNORM)
            out.colour = at;
        else if (semantic == VS_TEXCOORD && format == PF_RG32_FLOAT)
            out.texCoord = at;
        else if (semantic == VS_BLENDINDICES && format == PF_RGBA8_UINT)
            out.blendIndices = at;
        else if (semantic == VS_BLENDWEIGHTS && format == PF_RGB32_FLOAT)
            out.blendWeights = at;
        else if (semantic == VS_POSITION || semantic == VS_NORMAL || semantic == VS_TEXCOORD ||
                 semantic == VS_BLENDINDICES || semantic == VS_BLENDWEIGHTS)
            return false; // packed: not skinned here
        offset += SubMesh::sizeOf(e);
    }
    out.stride = offset;
    return out.position >= 0 && out.texCoord >= 0 && out.blendIndices >= 0 && out.blendWeights >= 0 &&
           out.stride == sub.vertexStride &&
           sub.vertexData.size() >= uint64_t(sub.vertexCount) * sub.vertexStride;
}

std::vector<uint8_t> initLit(const SubMesh& sub, const SourceLayout& layout)
{
    std::vector<uint8_t> lit(size_t(sub.vertexCount) * kLitStride);
    for (uint32_t v = 0; v < sub.vertexCount; ++v) {
        const uint8_t* in = sub.vertexData.data() + size_t(v) * layout.stride;
        uint8_t* out = lit.data() + size_t(v) * kLitStride;
        std::memcpy(out, in + layout.position, 12);
        writeVec3(out + 12, layout.normal >= 0 ? readVec3(in + layout.normal) : Vector3(0, 1, 0));
        std::memcpy(out + 24, in + layout.texCoord, 8);
    }
    return lit;
}

std::vector<uint8_t> initColoured(const SubMesh& sub, const SourceLayout& layout)
{
    std::vector<uint8_t> coloured(size_t(sub.vertexCount) * kColouredStride);
    for (uint32_t v = 0; v < sub.vertexCount; ++v) {
        const uint8_t* in = sub.vertexData.data() + size_t(v) * layout.stride;
        uint8_t* out = coloured.data() + size_t(v) * kColouredStride;
        std::memcpy(out, in + layout.position, 12);
        if (layout.colour >= 0)
            std::memcpy(out + 12, in + layout.colour, 4);
        else
            std::memset(out + 12, 0xFF, 4);
        std::memcpy(out + 16, in + layout.texCoord, 8);
    }
    return coloured;
}

void skinLit(const SubMesh& sub, const SourceLayout& layout, const Matrix4* bones, uint32_t boneCount,
             const std::vector<uint32_t>* table, uint8_t* lit)
{
    for (uint32_t v = 0; v < sub.vertexCount; ++v) {
        const uint8_t* in = sub.vertexData.data() + size_t(v) * layout.stride;
        const Vector3 position = readVec3(in + layout.position);
        const Vector3 normal = layout.normal >= 0 ? readVec3(in + layout.normal) : Vector3(0, 1, 0);
        float weights[3];
        std::memcpy(weights, in + layout.blendWeights, 12);
        Vector3 p(0, 0, 0), n(0, 0, 0);
        for (int k = 0; k < 3; ++k) {
            const Matrix4* m = boneOf(in[layout.blendIndices + k], bones, boneCount, table);
            if (!m)
                continue;
            const Vector3 tp = transformPoint(*m, position);
            const Vector3 tn = m->rotateVector(normal);
            p = Vector3(p.x + weights[k] * tp.x, p.y + weights[k] * tp.y, p.z + weights[k] * tp.z);
            n = Vector3(n.x + weights[k] * tn.x, n.y + weights[k] * tn.y, n.z + weights[k] * tn.z);
        }
        // A normal carried through a scaled bone is no longer of unit length: the lighting wants one.
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (length > 1e-12f)
            n = Vector3(n.x / length, n.y / length, n.z / length);
        uint8_t* out = lit + size_t(v) * kLitStride;
        writeVec3(out, p);
        writeVec3(out + 12, n);
    }
}

void skinColoured(const SubMesh& sub, const SourceLayout& layout, const Matrix4* bones, uint32_t boneCount,
                  uint8_t* coloured)
{
    for (uint32_t v = 0; v < sub.vertexCount; ++v) {
        const uint8_t* in = sub.vertexData.data() + size_t(v) * layout.stride;
        const Vector3 position = readVec3(in + layout.position);
        float weights[3];
        std::memcpy(weights, in + layout.blendWeights, 12);
        Vector3 p(0, 0, 0);
        for (int k = 0; k < 3; ++k) {
            const Matrix4* m = boneOf(in[layout.blendIndices + k], bones, boneCount, nullptr);
            if (!m)
                continue;
            const Vector3 tp = transformPoint(*m, position);
            p = Vector3(p.x + weights[k] * tp.x, p.y + weights[k] * tp.y, p.z + weights[k] * tp.z);
        }
        writeVec3(coloured + size_t(v) * kColouredStride, p);
    }
}

} // namespace CpuSkinning
} // namespace ZELK
