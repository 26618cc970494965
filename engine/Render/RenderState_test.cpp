#include "Render/RenderState.h"

#include <gtest/gtest.h>

namespace ZELK {
namespace {

class TestSampler : public SamplerState
{
public:
    using SamplerState::SamplerState;
    void apply(Texture*, int32_t) override {}
    void setDesc(const SamplerDesc& desc) override { mDesc = desc; }
};

TEST(RenderStateTest, DefaultDescriptionsMatchTheEngineDefaults)
{
    const BlendDesc blend;
    EXPECT_EQ(blend.colorWriteMask, CMASK_ALL);
    EXPECT_EQ(blend.srcBlend, BlendState::BF_ONE);
    const DepthStencilDesc depth;
    EXPECT_FALSE(depth.frontStencilEnable);
    EXPECT_FALSE(depth.backStencilEnable);
    EXPECT_EQ(depth.frontStencilDepthFailOP, DepthStencilState::SOP_INCR);
    EXPECT_EQ(depth.backStencilDepthFailOP, DepthStencilState::SOP_DECR);
    const SamplerState::SamplerDesc sampler;
    EXPECT_EQ(sampler.minLOD, 0xFFFFFC18u);
    EXPECT_EQ(sampler.maxAnisotropy, 16);
}

TEST(RenderStateTest, EqualSamplerDescriptionsHashEqually)
{
    SamplerState::SamplerDesc copy;
    TestSampler a(SamplerState::SamplerDesc{}), b(copy);
    EXPECT_EQ(a.getHash(), b.getHash());
    copy.addrUMode = SamplerState::AM_CLAMP;
    EXPECT_NE(SamplerState::hashOf(copy), a.getHash());
}

TEST(RenderStateTest, NameMapsAreExactAndPerEnumeration)
{
    EXPECT_EQ(BlendOperationByName.at("MIN"), 3u);
    EXPECT_EQ(BlendOperationByName.at("MAX"), 4u);
    EXPECT_EQ(AddressModeByName.count("wrap"), 0u);
    EXPECT_EQ(BlendFactorByName.count("BF_ZERO"), 0u);
    EXPECT_EQ(BlendFactorByName.at("ZERO"), 0u);
    EXPECT_EQ(StencilOperationByName.at("ZERO"), 1u);
    EXPECT_EQ(FilterOptionByName.at("POINT"), 1u);
    EXPECT_EQ(PolygonModeByName.at("POINT"), 0u);
    EXPECT_EQ(ComparisonFuncByName.at("GREATER_EQUAL"), 4u);
    EXPECT_EQ(ComparisonFuncByName.at("NOT_EQUAL"), 7u);
    EXPECT_EQ(ShaderParamTypeByName.at("INT"), 1u);
    EXPECT_STREQ(RenderStatePixelFormatNames[72], "PF_BC4_SNORM");
    EXPECT_STREQ(RenderStatePixelFormatNames[75], "");
}

} // namespace
} // namespace ZELK
