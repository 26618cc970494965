#pragma once

#include <cstdint>
#include <vector>

#include "Math/Matrix4.h"

namespace ZELK {

class SubMesh;

// Skinning on the CPU, for when hardware skinning is off. The source is read at the offsets its
// vertex declaration gives; every bone index is checked against the palette.
namespace CpuSkinning {

// Bytes per vertex of the two skinned layouts: lit (position, normal, texture coordinate) and
// coloured (position, colour, texture coordinate; render mode 6).
constexpr uint32_t kLitStride = 32;
constexpr uint32_t kColouredStride = 24;

// Where the fields sit in one source vertex; -1 for absent. Only full-float positions, normals
// and texture coordinates with 8-bit blend indices and float weights can be skinned.
struct SourceLayout
{
    int32_t position = -1, normal = -1, colour = -1, texCoord = -1, blendIndices = -1, blendWeights = -1;
    uint32_t stride = 0;

    // False (nothing can be skinned) for a declaration without those elements or with packed ones.
    static bool of(const SubMesh& sub, SourceLayout& out);
};

// The arrays a skinned sub-mesh starts from: the texture coordinates (and colours) that skinning
// leaves alone, a normal of (0, 1, 0) where the source has none, white where it has no colour.
std::vector<uint8_t> initLit(const SubMesh& sub, const SourceLayout& layout);
std::vector<uint8_t> initColoured(const SubMesh& sub, const SourceLayout& layout);

// Writes positions and unit normals of the lit array. Bone k of a vertex uses
// bones[table[k]] when a table is given (meshes of version 3 and later), bones[k] otherwise; an
// index outside the table or the palette adds nothing.
void skinLit(const SubMesh& sub, const SourceLayout& layout, const Matrix4* bones, uint32_t boneCount,
             const std::vector<uint32_t>* table, uint8_t* lit);
// Writes positions of the coloured array; bone indices name palette entries directly.
void skinColoured(const SubMesh& sub, const SourceLayout& layout, const Matrix4* bones, uint32_t boneCount,
                  uint8_t* coloured);

} // namespace CpuSkinning
} // namespace ZELK
