#include <atomic>
#include <cstring>
#include <map>
#include <set>

#include "Model/MeshManager.h"
#include "Model/SubMesh.h"

namespace ZELK {

namespace {

constexpr uint16_t BlendIndicesSemantic = 9;
constexpr uint16_t BlendWeightsSemantic = 10;

// Triangles of one sub-mesh that draw with one palette of at most MaxDrawBones bones.
struct FaceSet
{
    std::vector<int32_t> faces;
    std::set<uint8_t> bones;
};

// Byte offset of the element within a vertex, or -1 when the layout lacks it.
int64_t elementOffset(const SubMesh& sub, uint16_t semantic)
{
    uint32_t offset = 0;
    for (uint32_t e : sub.vertexElements) {
        if (SubMesh::semanticOf(e) == semantic)
            return offset;
        offset += SubMesh::sizeOf(e);
    }
    return -1;
}

uint32_t cornerOf(const SubMesh& sub, size_t index)
{
    const uint8_t* at = sub.indexData.data() + index * sub.indexStride;
    if (sub.indexStride == 2) {
        uint16_t v;
        std::memcpy(&v, at, 2);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

// The local bones with a non-zero weight on one of the triangle's corners.
std::set<uint8_t> trianglesBones(const SubMesh& sub, int32_t triangle, uint32_t indicesAt, uint32_t weightsAt)
{
    std::set<uint8_t> bones;
    for (int corner = 0; corner < 3; ++corner) {
        const uint32_t vertex = cornerOf(sub, size_t(triangle) * 3 + corner);
        if (vertex >= sub.vertexCount)
            continue;
        const uint8_t* data = sub.vertexData.data() + size_t(vertex) * sub.vertexStride;
        for (int k = 0; k < 3; ++k) {
            float weight;
            std::memcpy(&weight, data + weightsAt + 4 * k, 4);
            if (weight != 0.0f)
                bones.insert(data[indicesAt + k]);
        }
    }
    return bones;
}

std::atomic<uint32_t> cloneCounter{0};

} // namespace

bool SkinnedMesh::prepareImpl()
{
    if (!prepareImplInternal(true))
        return false;
    splitSubMeshesByBoneLimit();
    return true;
}

void SkinnedMesh::splitSubMeshesByBoneLimit()
{
    std::vector<std::unique_ptr<SubMesh>> kept;
    std::vector<std::string>* lists[] = {&diffuseNames, &normalNames, &kind3Names, &specularNames,
                                         &emissiveNames};
    std::vector<std::vector<std::string>> keptNames(5);
    for (size_t i = 0; i < subMeshes.size(); ++i) {
        std::unique_ptr<SubMesh>& source = subMeshes[i];
        auto keepNames = [&] {
            for (size_t l = 0; l < 5; ++l)
                if (i < lists[l]->size())
                    keptNames[l].push_back((*lists[l])[i]);
        };
        const int64_t indicesAt = elementOffset(*source, BlendIndicesSemantic);
        const int64_t weightsAt = elementOffset(*source, BlendWeightsSemantic);
        if (source->boneList.size() <= MaxDrawBones || indicesAt < 0 || weightsAt < 0) {
            kept.push_back(std::move(source));
            keepNames();
            continue;
        }
        const int32_t triangles = source->getTriangleCount();
        std::vector<FaceSet> sets;
        sets.reserve(size_t(triangles) / (MaxDrawBones / 9) + 1);
        for (int32_t t = 0; t < triangles; ++t) {
            const std::set<uint8_t> bones =
                trianglesBones(*source, t, uint32_t(indicesAt), uint32_t(weightsAt));
            FaceSet* chosen = nullptr;
            size_t fewest = 0;
            for (FaceSet& set : sets) {
                size_t missing = 0;
                for (uint8_t b : bones)
                    missing += set.bones.count(b) == 0;
                if (set.bones.size() + missing <= MaxDrawBones && (!chosen || missing < fewest)) {
                    chosen = &set;
                    fewest = missing;
                }
            }
            if (!chosen) {
                sets.emplace_back();
                chosen = &sets.back();
            }
            chosen->faces.push_back(t);
            chosen->bones.insert(bones.begin(), bones.end());
        }
        for (const FaceSet& set : sets) {
            auto part = std::make_unique<SubMesh>(this);
            part->name = source->name + "+" + std::to_string(cloneCounter++);
            part->materialName = source->materialName;
            part->localBox = source->localBox;
            part->hasNormals = source->hasNormals;
            part->hasColours = source->hasColours;
            part->hasTexCoord1 = source->hasTexCoord1;
            part->flag4 = source->flag4;
            part->parameter = source->parameter;
            for (uint32_t slot : {0u, 1u, 2u, 3u, 4u})
                part->setTexture(slot, source->getTextureSlot(slot));
            part->vertexElements = source->vertexElements;
            part->vertexStride = source->vertexStride;
            part->indexStride = 2;
            // Local bones renumbered in ascending order; a bone outside the set (zero weight) reads 0.
            std::map<uint8_t, uint8_t> renumber;
            for (uint8_t bone : set.bones) {
                renumber.emplace(bone, uint8_t(renumber.size()));
                part->boneList.push_back(bone < source->boneList.size() ? source->boneList[bone] : 0);
            }
            std::map<uint32_t, uint16_t> remap;
            for (int32_t face : set.faces)
                for (int corner = 0; corner < 3; ++corner) {
                    const uint32_t vertex = cornerOf(*source, size_t(face) * 3 + corner);
                    auto found = remap.find(vertex);
                    if (found == remap.end()) {
                        found = remap.emplace(vertex, uint16_t(remap.size())).first;
                        const uint8_t* from =
                            source->vertexData.data() + size_t(vertex) * source->vertexStride;
                        part->vertexData.insert(part->vertexData.end(), from, from + source->vertexStride);
                        uint8_t* indices =
                            &part->vertexData[part->vertexData.size() - source->vertexStride + indicesAt];
                        for (int k = 0; k < 3; ++k) {
                            auto local = renumber.find(indices[k]);
                            indices[k] = local == renumber.end() ? 0 : local->second;
                        }
                    }
                    const uint16_t index = found->second;
                    part->indexData.push_back(uint8_t(index & 0xFF));
                    part->indexData.push_back(uint8_t(index >> 8));
                }
            part->vertexCount = uint32_t(remap.size());
            part->indexCount = uint32_t(part->indexData.size() / 2);
            kept.push_back(std::move(part));
            keepNames();
        }
    }
    subMeshes = std::move(kept);
    for (size_t l = 0; l < 5; ++l)
        if (!lists[l]->empty())
            *lists[l] = std::move(keptNames[l]);
}

} // namespace ZELK
