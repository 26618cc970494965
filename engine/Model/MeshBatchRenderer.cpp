#include "Model/MeshBatchRenderer.h"

namespace ZELK {

const MeshBatchRenderer::VertexFormat& MeshBatchRenderer::getVertexFormat(int32_t kind,
                                                                          int32_t batchIndex) const
{
    static const VertexFormat kNone;
    auto found = mFormats.find({kind, batchIndex});
    return found == mFormats.end() ? kNone : found->second;
}

} // namespace ZELK
