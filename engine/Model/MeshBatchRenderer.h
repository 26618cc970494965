#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Util/Singleton.h"

namespace ZELK {

// Places static meshes into shared batch buffers per batch slot. Every mesh of one (kind, batch
// index) must share the vertex format the first one registered.
class MeshBatchRenderer : public Singleton<MeshBatchRenderer>
{
public:
    struct VertexFormat
    {
        uint32_t vertexStride = 0; // 0: nothing registered
        uint32_t indexStride = 0;
        std::vector<uint32_t> elements;
    };

    const VertexFormat& getVertexFormat(int32_t kind, int32_t batchIndex) const;
    void setVertexFormat(int32_t kind, int32_t batchIndex, const VertexFormat& format)
    {
        mFormats[{kind, batchIndex}] = format;
    }

private:
    std::map<std::pair<int32_t, int32_t>, VertexFormat> mFormats;
};

} // namespace ZELK
