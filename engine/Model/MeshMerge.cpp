#include "Model/MeshMerge.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace ZELK {

void MergeLists::merge(Kind kind)
{
    std::unordered_map<std::string, uint32_t> seen;
    std::vector<MergeVertex> distinct;
    std::vector<uint32_t> remap(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const MergeVertex& v = vertices[i];
        std::string key(reinterpret_cast<const char*>(v.position), sizeof v.position);
        key.append(reinterpret_cast<const char*>(v.texCoord), sizeof v.texCoord);
        key.append(reinterpret_cast<const char*>(v.texCoord2), sizeof v.texCoord2);
        if (kind == WithNormals)
            key.append(reinterpret_cast<const char*>(v.normal), sizeof v.normal);
        auto found = seen.emplace(key, uint32_t(distinct.size()));
        if (found.second)
            distinct.push_back(v);
        remap[i] = found.first->second;
    }
    for (MergeTriangle& t : triangles)
        for (uint32_t& index : t.v)
            index = index < remap.size() ? remap[index] : index;
    vertices.swap(distinct);
}

} // namespace ZELK
