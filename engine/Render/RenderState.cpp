#include "Render/RenderState.h"

#include <cstring>

namespace ZELK {

namespace {

struct Fnv1a
{
    uint32_t hash = 0x811C9DC5u;

    template <typename T> void add(const T& field)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &field, sizeof(T));
        for (unsigned char b : bytes) {
            hash ^= b;
            hash *= 16777619u;
        }
    }
};

} // namespace

SamplerState::SamplerState(const SamplerDesc& desc) : mDesc(desc)
{
    mHash = 0;
    updateHash();
}

uint32_t SamplerState::hashOf(const SamplerDesc& d)
{
    // Field by field, so padding bytes never reach the hash.
    Fnv1a h;
    h.add(d.minFilter);
    h.add(d.magFilter);
    h.add(d.mipFilter);
    h.add(d.addrUMode);
    h.add(d.addrVMode);
    h.add(d.addrWMode);
    h.add(d.maxAnisotropy);
    h.add(d.cmpFunc);
    h.add(d.borderColor.r);
    h.add(d.borderColor.g);
    h.add(d.borderColor.b);
    h.add(d.borderColor.a);
    h.add(d.minLOD);
    h.add(d.maxLOD);
    h.add(d.mipLODBias);
    return h.hash;
}

void SamplerState::updateHash()
{
    mHash = hashOf(mDesc);
}

const char* const ColorMaskNames[6] = {"CMASK_NONE", "CMASK_RED",   "CMASK_GREEN",
                                       "CMASK_BLUE", "CMASK_ALPHA", "CMASK_ALL"};
const char* const BlendOperationNames[5] = {"BOP_ADD", "BOP_SUB", "BOP_REV_SUB", "BOP_MIN", "BOP_MAX"};
const char* const BlendFactorNames[11] = {"BF_ZERO",          "BF_ONE",           "BF_SRC_ALPHA",
                                          "BF_DST_ALPHA",     "BF_INV_SRC_ALPHA", "BF_INV_DST_ALPHA",
                                          "BF_SRC_COLOR",     "BF_DST_COLOR",     "BF_INV_SRC_COLOR",
                                          "BF_INV_DST_COLOR", "BF_SRC_ALPHA_SAT"};
const char* const CullModeNames[3] = {"CULL_NONE", "CULL_FRONT", "CULL_BACK"};
const char* const ShadeModelNames[2] = {"SM_FLAT", "SM_GOURAND"};
const char* const PolygonModeNames[3] = {"PM_POINT", "PM_LINE", "PM_FILL"};
const char* const StencilOperationNames[8] = {"SOP_KEEP", "SOP_ZERO",   "SOP_REPLACE",   "SOP_INCR",
                                              "SOP_DECR", "SOP_INVERT", "SOP_INCR_WRAP", "SOP_DECR_WRAP"};
const char* const ComparisonFuncNames[8] = {"CF_NEVER",  "CF_LESS",          "CF_LESS_EQUAL",
                                            "CF_EQUAL",  "CF_GREATER_EQUAL", "CF_GREATER",
                                            "CF_ALWAYS", "CF_NOT_EQUAL"};
const char* const AddressModeNames[4] = {"AM_WRAP", "AM_MIRROR", "AM_CLAMP", "AM_BORDER"};
const char* const FilterOptionNames[4] = {"FO_NONE", "FO_POINT", "FO_LINEAR", "FO_ANISOTROPIC"};
const char* const VertexSemanticNames[12] = {
    "VS_POSITION",     "VS_NORMAL",       "VS_COLOR",   "VS_COLOR1",   "VS_TEXCOORD", "VS_TEXCOORD1",
    "VS_BLENDINDICES", "VS_BLENDWEIGHTS", "VS_TANGENT", "VS_BINORMAL", "VS_ETC",      "VS_BRIGHTNESS"};
// A list of its own that stops following the pixel-format enumeration after value 59.
const char* const RenderStatePixelFormatNames[78] = {"PF_UNKNOWN",
                                                     "PF_R8_UNORM",
                                                     "PF_R8_SNORM",
                                                     "PF_R8_UINT",
                                                     "PF_R8_SINT",
                                                     "PF_A8_UNORM",
                                                     "PF_RG8_UNORM",
                                                     "PF_RG8_SNORM",
                                                     "PF_RG8_UINT",
                                                     "PF_RG8_SINT",
                                                     "PF_RGB8_UNORM",
                                                     "PF_RGB8_SNORM",
                                                     "PF_RGB8_UINT",
                                                     "PF_RGB8_SINT",
                                                     "PF_BGR8_UNORM",
                                                     "PF_RGBA8_UNORM",
                                                     "PF_RGBA8_SNORM",
                                                     "PF_RGBA8_UINT",
                                                     "PF_RGBA8_SINT",
                                                     "PF_BGRA8_UNORM",
                                                     "PF_R16_UNORM",
                                                     "PF_R16_SNORM",
                                                     "PF_R16_UINT",
                                                     "PF_R16_SINT",
                                                     "PF_R16_FLOAT",
                                                     "PF_RG16_UNORM",
                                                     "PF_RG16_SNORM",
                                                     "PF_RG16_UINT",
                                                     "PF_RG16_SINT",
                                                     "PF_RG16_FLOAT",
                                                     "PF_RGB16_UNORM",
                                                     "PF_RGB16_SNORM",
                                                     "PF_RGB16_UINT",
                                                     "PF_RGB16_SINT",
                                                     "PF_RGB16_FLOAT",
                                                     "PF_RGBA16_UNORM",
                                                     "PF_RGBA16_SNORM",
                                                     "PF_RGBA16_UINT",
                                                     "PF_RGBA16_SINT",
                                                     "PF_RGBA16_FLOAT",
                                                     "PF_R32_UNORM",
                                                     "PF_R32_SNORM",
                                                     "PF_R32_UINT",
                                                     "PF_R32_SINT",
                                                     "PF_R32_FLOAT",
                                                     "PF_RG32_UNORM",
                                                     "PF_RG32_SNORM",
                                                     "PF_RG32_UINT",
                                                     "PF_RG32_SINT",
                                                     "PF_RG32_FLOAT",
                                                     "PF_RGB32_UNORM",
                                                     "PF_RGB32_SNORM",
                                                     "PF_RGB32_UINT",
                                                     "PF_RGB32_SINT",
                                                     "PF_RGB32_FLOAT",
                                                     "PF_RGBA32_UNORM",
                                                     "PF_RGBA32_SNORM",
                                                     "PF_RGBA32_UINT",
                                                     "PF_RGBA32_SINT",
                                                     "PF_RGBA32_FLOAT",
                                                     "PF_D16_UNORM",
                                                     "PF_D24_UNORM",
                                                     "PF_D24_UNORM_S8_UINT",
                                                     "PF_D32_FLOAT",
                                                     "PF_D16_UNORM_OES",
                                                     "PF_BC1_UNORM",
                                                     "PF_BC1_UNORM_SRGB",
                                                     "PF_BC2_UNORM",
                                                     "PF_BC2_UNORM_SRGB",
                                                     "PF_BC3_UNORM",
                                                     "PF_BC3_UNORM_SRGB",
                                                     "PF_BC4_UNORM",
                                                     "PF_BC4_SNORM",
                                                     "PF_BC5_UNORM",
                                                     "PF_BC5_SNORM",
                                                     "",
                                                     "",
                                                     ""};

const RenderStateNameMap AddressModeByName = {{"WRAP", 0}, {"MIRROR", 1}, {"CLAMP", 2}, {"BORDER", 3}};
const RenderStateNameMap BlendFactorByName = {
    {"ZERO", 0},          {"ONE", 1},           {"SRC_ALPHA", 2},     {"DST_ALPHA", 3},
    {"INV_SRC_ALPHA", 4}, {"INV_DST_ALPHA", 5}, {"SRC_COLOR", 6},     {"DST_COLOR", 7},
    {"INV_SRC_COLOR", 8}, {"INV_DST_COLOR", 9}, {"SRC_ALPHA_SAT", 10}};
const RenderStateNameMap BlendOperationByName = {
    {"ADD", 0}, {"SUB", 1}, {"REV_SUB", 2}, {"MIN", 3}, {"MAX", 4}};
const RenderStateNameMap ComparisonFuncByName = {{"NEVER", 0},  {"LESS", 1},          {"LESS_EQUAL", 2},
                                                 {"EQUAL", 3},  {"GREATER_EQUAL", 4}, {"GREATER", 5},
                                                 {"ALWAYS", 6}, {"NOT_EQUAL", 7}};
const RenderStateNameMap CullModeByName = {{"NONE", 0}, {"FRONT", 1}, {"BACK", 2}};
const RenderStateNameMap FilterOptionByName = {{"NONE", 0}, {"POINT", 1}, {"LINEAR", 2}, {"ANISOTROPIC", 3}};
const RenderStateNameMap PolygonModeByName = {{"POINT", 0}, {"LINE", 1}, {"FILL", 2}};
const RenderStateNameMap ShaderParamTypeByName = {{"INT", 1},  {"FLOAT", 2}, {"VEC2", 3},   {"VEC3", 4},
                                                  {"VEC4", 5}, {"MAT4", 6},  {"TEXTURE", 7}};
const RenderStateNameMap StencilOperationByName = {{"KEEP", 0},      {"ZERO", 1},     {"REPLACE", 2},
                                                   {"INCR", 3},      {"DECR", 4},     {"INVERT", 5},
                                                   {"INCR_WRAP", 6}, {"DECR_WRAP", 7}};

const char* const GLExtS3TCDxt1 = "GL_EXT_texture_compression_dxt1";
const char* const GLExtS3TC = "GL_EXT_texture_compression_s3tc";
const char* const GLExtOESS3TC = "GL_OES_texture_compression_S3TC";
const char* const GLExtPVRTC = "GL_IMG_texture_compression_pvrtc";
const char* const GLExtATITC = "GL_ATI_texture_compression_atitc";
const char* const GLExtAMDATC = "GL_AMD_compressed_ATC_texture";
const char* const GLExtETC1 = "GL_OES_compressed_ETC1_RGB8_texture";
const char* const GLExtHalfFloat = "GL_OES_texture_half_float";
const char* const GLExtHalfFloatLinear = "GL_OES_texture_half_float_linear";

} // namespace ZELK
