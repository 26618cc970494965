#include "Resource/ResourcePackerNames.h"

#include <gtest/gtest.h>

namespace ZELK {
namespace {

TEST(ResourcePackerNamesTest, ExtensionsAreLowerCasedFolderNamesAreNot)
{
    EXPECT_EQ(PackerFileExtension("art/Picture.PNG"), "png");
    EXPECT_TRUE(ArtResourceExtensions.count(PackerFileExtension("art/Picture.PNG")));
    EXPECT_TRUE(PackerSkippedExtensions.count(PackerFileExtension("data.MD5")));
    EXPECT_EQ(PackerFileExtension("data.md5.bak"), "bak");
    EXPECT_EQ(PackerFileExtension("dir.v2/README"), "");

    EXPECT_TRUE(PackerSkippedFolders.count("Logic"));
    EXPECT_TRUE(PackerSkippedFolders.count("tools"));
    EXPECT_FALSE(PackerSkippedFolders.count("logic"));
    EXPECT_FALSE(PackerSkippedFolders.count("Tools"));
    EXPECT_EQ(ArtResourceExtensions.size(), 12u);
    EXPECT_EQ(PackerSkippedFolders.size(), 7u);
}

} // namespace
} // namespace ZELK
