#include "Render/InstanceElements.h"

#include <gtest/gtest.h>

#include <string>

#include "Image/PixelFormat.h"
#include "Scene/ObjectPropertyNames.h"

namespace ZELK {
namespace {

uint32_t strideOf(const std::vector<RenderInput::InstanceElement>& elements)
{
    uint32_t stride = 0;
    for (const auto& e : elements)
        stride += PixelUtil::getNumElemBytes(e.format);
    return stride;
}

TEST(InstanceElementsTest, TheListsKeepTheirLocationsAndStrides)
{
    EXPECT_EQ(strideOf(PartInstanceElements), 84u);
    EXPECT_EQ(strideOf(MeshPartInstanceElements), 192u);
    EXPECT_EQ(std::string(PartInstanceElements[0].name, PartInstanceElements[0].nameLength), "matWorldRow1");
    EXPECT_EQ(PartInstanceElements[6].location, 9u);
    EXPECT_EQ(MeshPartInstanceElements[0].location, 3u);
    EXPECT_EQ(MeshPartInstanceElements[11].location, 14u);
    EXPECT_STREQ(MeshPartMaterialParamNames[12], "useTextureAlpha");
}

TEST(ObjectPropertyNamesTest, IndexesStayFixedWithTheirSpellings)
{
    EXPECT_STREQ(ObjectPropertyNames[2], "obj_oritation");
    EXPECT_STREQ(ObjectPropertyNames[8], "obj_piror");
    EXPECT_STREQ(ObjectPropertyNames[73], "ca_time");
    EXPECT_STREQ(ObjectPropertyNames[97], "oc_higheffective");
    EXPECT_STREQ(CameraAnimationPropertyNames[42], "ca_time");
    EXPECT_STREQ(CameraAnimationPropertyNames[56], "hz_alpha");
}

} // namespace
} // namespace ZELK
