#include <gtest/gtest.h>

#include "Actor/ActorFace.h"

namespace ZELK {
namespace {

TEST(ActorFace, ANewFaceHasNothingButItsRegion)
{
    auto* owner = reinterpret_cast<ActorObject*>(0x10);
    ActorFace face(owner);
    EXPECT_EQ(face.owner, owner);
    EXPECT_TRUE(face.subParts.empty());
    EXPECT_EQ(face.ownTexture, nullptr);
    EXPECT_EQ(face.targetTexture, nullptr);
    EXPECT_EQ(face.faceRenderable, nullptr);
    EXPECT_FLOAT_EQ(face.region.extent[0], 256.0f);
    EXPECT_FLOAT_EQ(face.region.extent[1], 256.0f);
    EXPECT_EQ(face.region.origin[0], 0);
    EXPECT_EQ(face.region.origin[1], 0);
    EXPECT_EQ(face.lastTime, 0u);
    for (Texture* input : face.lastInputs)
        EXPECT_EQ(input, nullptr);
}

TEST(ActorFace, DestroyingAFaceFreesItsChosenParts)
{
    // The sanitizers see a leak when a chosen part outlives the face.
    ActorFace face(nullptr);
    face.subParts["eyes"] = new SubPartInfo();
    face.subParts["mouth"] = new SubPartInfo();
}

} // namespace
} // namespace ZELK
