#include "Render/InstanceElements.h"

#include <cstring>

#include "Image/PixelFormat.h"

namespace ZELK {

namespace {
RenderInput::InstanceElement element(const char* name, uint32_t location, uint16_t format)
{
    return {name, uint32_t(std::strlen(name)), location, format, 0};
}
} // namespace

const std::vector<RenderInput::InstanceElement> PartInstanceElements = {
    element("matWorldRow1", 3, PF_RGBA32_FLOAT), element("matWorldRow2", 4, PF_RGBA32_FLOAT),
    element("matWorldRow3", 5, PF_RGBA32_FLOAT), element("matWorldRow4", 6, PF_RGBA32_FLOAT),
    element("texcoordScale", 7, PF_RGB32_FLOAT), element("materialIndex", 8, PF_R32_FLOAT),
    element("color", 9, PF_RGBA8_UINT)};

const std::vector<RenderInput::InstanceElement> MeshPartInstanceElements = {
    element("matWorldRow0", 3, PF_RGBA32_FLOAT), element("matWorldRow1", 4, PF_RGBA32_FLOAT),
    element("matWorldRow2", 5, PF_RGBA32_FLOAT), element("matWorldRow3", 6, PF_RGBA32_FLOAT),
    element("naturalColor", 7, PF_RGBA32_FLOAT), element("customColor", 8, PF_RGBA32_FLOAT),
    element("subMeshColor", 9, PF_RGBA32_FLOAT), element("multiCalColor", 10, PF_RGBA32_FLOAT),
    element("parame0", 11, PF_RGBA32_FLOAT),     element("parame1", 12, PF_RGBA32_FLOAT),
    element("parame2", 13, PF_RGBA32_FLOAT),     element("parame3", 14, PF_RGBA32_FLOAT)};

const char* const MeshPartMaterialParamNames[13] = {
    "naturalColor",  "customColor",     "uvParam",        "discardAlpha",       "subMeshColor",
    "alpha",         "subMeshUVParam",  "subMeshAlpha",   "subMeshOffsetParam", "isSubMesh",
    "multiCalColor", "customThreshold", "useTextureAlpha"};

} // namespace ZELK
