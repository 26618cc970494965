#include "Render/RenderSettings.h"

#include <gtest/gtest.h>

namespace ZELK {
namespace {

TEST(DeviceCapabilitiesTest, ExtensionNamesAreFoundAnywhereAndNeverCleared)
{
    DeviceCapabilities caps;
    caps.parseExtensions(" GL_EXT_texture_compression_s3tc GL_OES_texture_half_float_linear ");
    EXPECT_TRUE(caps.s3tc);
    // A substring match: the linear name also marks half-float textures.
    EXPECT_TRUE(caps.halfFloat);
    EXPECT_TRUE(caps.halfFloatLinear);
    EXPECT_FALSE(caps.etc1);
    caps.parseExtensions(" GL_OES_compressed_ETC1_RGB8_texture ");
    EXPECT_TRUE(caps.etc1);
    EXPECT_TRUE(caps.s3tc);
}

} // namespace
} // namespace ZELK
