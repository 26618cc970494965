#pragma once

#include <cstdint>
#include <string>

#include "Memory/AllocPolicy.h"

namespace ZELK {

class SubMesh;
struct MergeLists;

// A mesh resource, as far as these pieces need it: its name, the values its items are sorted by,
// and the lighter copy of a sub-mesh made by merging duplicate vertices.
class Mesh : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    explicit Mesh(const std::string& name) : name(name) {}
    virtual ~Mesh() = default;

    // Unpacks the source vertices (32-bit floats) and 16-bit triangles into the lists and merges
    // them; the targets are not used by the merge.
    virtual bool buildMergeData(MergeLists& lists, uint32_t targetVertices, uint32_t targetTriangles,
                                const SubMesh& format, uint32_t stride, uint32_t indexSize,
                                uint32_t vertexCount, const uint8_t* vertexBytes, uint32_t triangleCount,
                                const uint8_t* indexBytes, bool dropNormals, bool skinned);
    // Packs the merged lists into the target in the source's vertex format.
    virtual bool writeMergedSubMesh(const SubMesh& source, SubMesh& target, const MergeLists& lists,
                                    bool halfFloat, bool dropNormals, bool skinned);

    std::string name;
    float sortValues[2] = {0.0f, 0.0f};
    // The vertices carry a texture coordinate set.
    bool hasTexCoords = true;
};

} // namespace ZELK
