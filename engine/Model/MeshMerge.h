#pragma once

#include <cstdint>
#include <vector>

namespace ZELK {

// The lists a mesh's duplicate-vertex merge works on.
struct MergeVertex
{
    float position[3] = {};
    float normal[3] = {};
    uint8_t colour[4] = {};
    float texCoord[2] = {};
    float texCoord2[2] = {};
    uint8_t boneIndices[4] = {};
    float boneWeights[3] = {};
};

struct MergeTriangle
{
    uint32_t v[3] = {};
};

struct MergeLists
{
    enum Kind
    {
        // Position and both texture coordinate pairs bitwise equal.
        ByPositionAndTexCoords = 1,
        // The same, and equal normals.
        WithNormals = 2
    };

    // Keeps the distinct vertices in first-seen order and renumbers the triangles.
    void merge(Kind kind);

    std::vector<MergeVertex> vertices;
    std::vector<MergeTriangle> triangles;
};

} // namespace ZELK
