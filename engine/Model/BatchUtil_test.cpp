#include "Model/BatchUtil.h"

#include <gtest/gtest.h>

#include <random>

namespace ZELK {
namespace {

std::string plist(const std::string& firstKey, const std::string& size, const std::string& frames)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>" + firstKey + "</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>size</key><string>" +
           size + "</string></dict></dict></plist>";
}

std::string frame(const std::string& name, const std::string& size, const std::string& rect)
{
    return "<key>" + name +
           "</key><dict><key>spriteOffset</key><string>{1,-2}</string><key>spriteSize</key><string>" + size +
           "</string><key>spriteSourceSize</key><string>{12,22}</string><key>textureRect</key><string>" +
           rect + "</string></dict>";
}

TEST(BatchUtil, PropertyListFrames)
{
    SubTexTable table;
    EXPECT_TRUE(BatchUtil::readPlistText(
        plist("frames", "{256,128}", frame("props/barrel.png", "{10,20}", "{{4,6},{10,20}}")), "a.plist",
        table));
    ASSERT_EQ(table.count("props/barrel.png"), 1u);
    EXPECT_EQ(table["props/barrel.png"], (SubTex{1, -2, 10, 20, 12, 22, 4, 6, 256, 128}));

    const struct
    {
        const char* what;
        std::string text;
    } failures[] = {
        {"first key not frames",
         plist("metadata", "{256,128}", frame("a.png", "{10,20}", "{{0,0},{10,20}}"))},
        {"no atlas size", plist("frames", "{0,0}", frame("b.png", "{10,20}", "{{0,0},{10,20}}"))},
        {"rotated frame",
         plist("frames", "{64,64}",
               frame("c.png", "{10,20}", "{{0,0},{10,20}}") + frame("d.png", "{10,20}", "{{0,0},{20,10}}"))},
        {"not XML", "<plist><dict>"},
    };
    for (const auto& f : failures) {
        SubTexTable t;
        EXPECT_FALSE(BatchUtil::readPlistText(f.text, "x.plist", t)) << f.what;
        EXPECT_EQ(t.count("a.png") + t.count("b.png") + t.count("d.png"), 0u) << f.what;
    }
    // Frames read before a failing one stay.
    SubTexTable kept;
    BatchUtil::readPlistText(failures[2].text, "x.plist", kept);
    EXPECT_EQ(kept.count("c.png"), 1u);
}

TEST(BatchUtil, FreeTexturePackerSprites)
{
    SubTexTable table;
    EXPECT_TRUE(BatchUtil::readFreeTexturePackerText(
        "<TextureAtlas width=\"512\" height=\"256\">"
        "<sprite n=\"props/barrel.png\" x=\"3\" y=\"4\" w=\"30\" h=\"20\" oX=\"1\" oY=\"2\" oW=\"32\" "
        "oH=\"24\"/>"
        "<sprite n=\"early.png\" oW=\"99\" x=\"0\" y=\"0\" w=\"30\" h=\"20\"/>"
        "<sprite n=\"twice.png\" w=\"1\" h=\"1\"/><sprite n=\"twice.png\" w=\"2\" h=\"2\"/>"
        "</TextureAtlas>",
        "a.xml", table));
    EXPECT_EQ(table["barrel.png"], (SubTex{0, 0, 30, 20, 32, 24, 3, 4, 512, 256}));
    EXPECT_EQ(table["early.png"].sourceWidth, 30);
    EXPECT_EQ(table["twice.png"].width, 2);
    SubTexTable none;
    EXPECT_FALSE(BatchUtil::readFreeTexturePackerText("<Atlas/>", "b.xml", none));
}

TEST(BatchUtil, DamagedDescriptionsNeverReadOutside)
{
    const std::string seeds[] = {
        plist("frames", "{64,64}",
              frame("a.png", "{10,20}", "{{0,0},{10,20}}") + frame("b", "{1,1}", "{{0,0},{1,1}}")),
        "<TextureAtlas width=\"8\" height=\"8\"><sprite n=\"a/b.png\" x=\"1\" y=\"2\" w=\"3\" "
        "h=\"4\"/></TextureAtlas>"};
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string text = seeds[round % 2];
        for (int edit = 0; edit < 3; ++edit) {
            const size_t at = random() % text.size();
            switch (random() % 3) {
            case 0:
                text[at] = char(random() % 128);
                break;
            case 1:
                text.erase(at, 1 + random() % 8);
                break;
            default:
                text.insert(at, 1, "<>/\"{},="[random() % 8]);
                break;
            }
            if (text.empty())
                text = "<";
        }
        SubTexTable table;
        BatchUtil::readPlistText(text, "fuzz.plist", table);
        BatchUtil::readFreeTexturePackerText(text, "fuzz.xml", table);
    }
}

} // namespace
} // namespace ZELK
