#include "Resource/DiskPath.h"

#include "ResourceFixtures.h"

#include <gtest/gtest.h>

namespace ZELK {
namespace {

TEST(DiskPathTest, ResolvesToTheNamesOnDisk)
{
    testing::TempDir dir;
    dir.write("Media/UI/Button.PNG", "b");
    const String base = dir.path().c_str();

    struct Case
    {
        const char* asked;
        const char* found;
    } cases[] = {
        {"/Media/UI/Button.PNG", "/Media/UI/Button.PNG"}, // exists as written
        {"/media/ui/button.png", "/Media/UI/Button.PNG"},
        {"\\MEDIA\\ui\\BUTTON.png", "/Media/UI/Button.PNG"},
        {"/media/ui/", "/Media/UI/"},
        {"/media//./ui/../UI/button.png", "/Media/./UI/../UI/Button.PNG"},
        {"/media/ui/missing.png", "/media/ui/missing.png"}, // nothing matches: the normalised name
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiskPath::resolve(base + c.asked), base + c.found) << c.asked;

    uint64_t size = 0;
    bool isDir = true;
    EXPECT_TRUE(DiskPath::stat(base + "/MEDIA/ui/button.png", &size, &isDir));
    EXPECT_EQ(size, 1u);
    EXPECT_FALSE(isDir);
    EXPECT_TRUE(DiskPath::stat(base + "/media", nullptr, &isDir));
    EXPECT_TRUE(isDir);
    EXPECT_FALSE(DiskPath::stat(base + "/none"));
    EXPECT_EQ(DiskPath::normalise("a\\b/c"), "a/b/c");
}

} // namespace
} // namespace ZELK
