#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace ZELK {

class Texture;

struct ColourValue
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

class RenderState
{
public:
    enum ComparisonFunc : uint32_t
    {
        CF_NEVER,
        CF_LESS,
        CF_LESS_EQUAL,
        CF_EQUAL,
        CF_GREATER_EQUAL,
        CF_GREATER,
        CF_ALWAYS,
        CF_NOT_EQUAL
    };

    virtual ~RenderState() = default;
};

enum ColorWriteMask : uint8_t
{
    CMASK_NONE = 0,
    CMASK_RED = 1,
    CMASK_GREEN = 2,
    CMASK_BLUE = 4,
    CMASK_ALPHA = 8,
    CMASK_ALL = 15
};

// The enumerations live in small bases so that both the descriptions and the state classes
// name them (BlendState::BF_ONE, BlendDesc::BF_ONE).
struct BlendEnums
{
    enum BlendFactor : uint32_t
    {
        BF_ZERO,
        BF_ONE,
        BF_SRC_ALPHA,
        BF_DST_ALPHA,
        BF_INV_SRC_ALPHA,
        BF_INV_DST_ALPHA,
        BF_SRC_COLOR,
        BF_DST_COLOR,
        BF_INV_SRC_COLOR,
        BF_INV_DST_COLOR,
        BF_SRC_ALPHA_SAT
    };
    enum BlendOperation : uint32_t
    {
        BOP_ADD,
        BOP_SUB,
        BOP_REV_SUB,
        BOP_MIN,
        BOP_MAX
    };
};

struct BlendDesc : BlendEnums
{
    bool blendEnable = false;
    BlendFactor srcBlend = BF_ONE;
    BlendFactor dstBlend = BF_ZERO;
    BlendOperation blendOP = BOP_ADD;
    BlendFactor srcAlphaBlend = BF_ONE;
    BlendFactor dstAlphaBlend = BF_ZERO;
    BlendOperation alphaBlendOP = BOP_ADD;
    uint8_t colorWriteMask = CMASK_ALL;
    bool alphaToCoverageEnable = false;
    bool independBlendEnable = false;
    ColourValue blendFactor;
};

struct DepthStencilEnums
{
    enum StencilOperation : uint32_t
    {
        SOP_KEEP,
        SOP_ZERO,
        SOP_REPLACE,
        SOP_INCR,
        SOP_DECR,
        SOP_INVERT,
        SOP_INCR_WRAP,
        SOP_DECR_WRAP
    };
};

struct DepthStencilDesc : DepthStencilEnums
{
    bool depthEnable = true;
    bool writeDepth = true;
    RenderState::ComparisonFunc depthFunc = RenderState::CF_LESS;
    bool frontStencilEnable = false;
    RenderState::ComparisonFunc frontStencilFunc = RenderState::CF_ALWAYS;
    uint16_t frontStencilReadMask = 0xFFFF;
    uint16_t frontStencilWriteMask = 0xFFFF;
    StencilOperation frontStencilFailOP = SOP_KEEP;
    StencilOperation frontStencilDepthFailOP = SOP_INCR;
    StencilOperation frontStencilPassOP = SOP_KEEP;
    uint32_t frontStencilRef = 1;
    bool backStencilEnable = false;
    RenderState::ComparisonFunc backStencilFunc = RenderState::CF_ALWAYS;
    uint16_t backStencilReadMask = 0xFFFF;
    uint16_t backStencilWriteMask = 0xFFFF;
    StencilOperation backStencilFailOP = SOP_KEEP;
    StencilOperation backStencilDepthFailOP = SOP_DECR;
    StencilOperation backStencilPassOP = SOP_KEEP;
    uint32_t backStencilRef = 1;
};

struct RasterizerEnums
{
    enum PolygonMode : uint32_t
    {
        PM_POINT,
        PM_LINE,
        PM_FILL
    };
    enum ShadeModel : uint32_t
    {
        SM_FLAT,
        SM_GOURAND
    };
    enum CullMode : uint32_t
    {
        CULL_NONE,
        CULL_FRONT,
        CULL_BACK
    };
};

struct RasterizerDesc : RasterizerEnums
{
    PolygonMode polygonMode = PM_FILL;
    ShadeModel shadeModel = SM_GOURAND;
    CullMode cullMode = CULL_BACK;
    bool frontFaceCCW = false;
    float depthBias = 0.0f;
    float depthBiasFactor = 0.0f;
    float lineWidth = 1.0f;
    bool depthClipEnable = true;
    bool scissorEnable = false;
    bool multisampleEnable = false;
};

class BlendState : public RenderState, public BlendEnums
{
public:
    explicit BlendState(const BlendDesc& desc) : mDesc(desc) {}
    virtual void apply() = 0;
    virtual const BlendDesc& getDesc() const { return mDesc; }
    virtual void setDesc(const BlendDesc& desc) = 0;

protected:
    BlendDesc mDesc;
};

class DepthStencilState : public RenderState, public DepthStencilEnums
{
public:
    explicit DepthStencilState(const DepthStencilDesc& desc) : mDesc(desc) {}
    virtual void apply() = 0;
    virtual const DepthStencilDesc& getDesc() const { return mDesc; }
    virtual void setDesc(const DepthStencilDesc& desc) = 0;

protected:
    DepthStencilDesc mDesc;
};

class RasterizerState : public RenderState, public RasterizerEnums
{
public:
    explicit RasterizerState(const RasterizerDesc& desc) : mDesc(desc) {}
    virtual void apply() = 0;
    virtual const RasterizerDesc& getDesc() const { return mDesc; }
    virtual void setDesc(const RasterizerDesc& desc) = 0;

protected:
    RasterizerDesc mDesc;
};

class SamplerState : public RenderState
{
public:
    enum FilterOption : uint32_t
    {
        FO_NONE,
        FO_POINT,
        FO_LINEAR,
        FO_ANISOTROPIC
    };
    enum AddressMode : uint32_t
    {
        AM_WRAP,
        AM_MIRROR,
        AM_CLAMP,
        AM_BORDER
    };

    struct SamplerDesc
    {
        FilterOption minFilter = FO_LINEAR;
        FilterOption magFilter = FO_LINEAR;
        FilterOption mipFilter = FO_LINEAR;
        AddressMode addrUMode = AM_WRAP;
        AddressMode addrVMode = AM_WRAP;
        AddressMode addrWMode = AM_WRAP;
        uint8_t maxAnisotropy = 16;
        RenderState::ComparisonFunc cmpFunc = RenderState::CF_NEVER;
        ColourValue borderColor{0.0f, 0.0f, 0.0f, 1.0f};
        uint32_t minLOD = static_cast<uint32_t>(-1000);
        uint32_t maxLOD = 1000;
        float mipLODBias = 0.0f;
    };

    explicit SamplerState(const SamplerDesc& desc);
    virtual void onCreated() {}
    // Binds `texture` with this sampling on `unit`; unit -1 keeps the active unit.
    virtual void apply(Texture* texture, int32_t unit) = 0;
    virtual const SamplerDesc& getDesc() const { return mDesc; }
    virtual const SamplerDesc& getDescription() const { return mDesc; }
    virtual void setDesc(const SamplerDesc& desc) = 0;
    virtual void updateHash();
    virtual uint32_t getHash() const { return mHash; }

    static uint32_t hashOf(const SamplerDesc& desc);

protected:
    SamplerDesc mDesc;
    uint32_t mHash = 0;
};

// Printable names of the render-state enumerations, indexed by value.
extern const char* const ColorMaskNames[6];
extern const char* const BlendOperationNames[5];
extern const char* const BlendFactorNames[11];
extern const char* const CullModeNames[3];
extern const char* const ShadeModelNames[2];
extern const char* const PolygonModeNames[3];
extern const char* const StencilOperationNames[8];
extern const char* const ComparisonFuncNames[8];
extern const char* const AddressModeNames[4];
extern const char* const FilterOptionNames[4];
extern const char* const VertexSemanticNames[12];
extern const char* const RenderStatePixelFormatNames[78];

// Bare names that material templates write, mapped to their enumeration values.
using RenderStateNameMap = std::map<std::string, uint32_t>;
extern const RenderStateNameMap AddressModeByName;
extern const RenderStateNameMap BlendFactorByName;
extern const RenderStateNameMap BlendOperationByName;
extern const RenderStateNameMap ComparisonFuncByName;
extern const RenderStateNameMap CullModeByName;
extern const RenderStateNameMap FilterOptionByName;
extern const RenderStateNameMap PolygonModeByName;
extern const RenderStateNameMap ShaderParamTypeByName;
extern const RenderStateNameMap StencilOperationByName;

// OpenGL extension names the capability probe looks for.
extern const char* const GLExtS3TCDxt1;
extern const char* const GLExtS3TC;
extern const char* const GLExtOESS3TC;
extern const char* const GLExtPVRTC;
extern const char* const GLExtATITC;
extern const char* const GLExtAMDATC;
extern const char* const GLExtETC1;
extern const char* const GLExtHalfFloat;
extern const char* const GLExtHalfFloatLinear;

} // namespace ZELK
