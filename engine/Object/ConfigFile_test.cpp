#include "Object/ConfigFile.h"

#include "Object/Root.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "ResourceFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZELK {
namespace {

using Entries = std::vector<std::pair<String, String>>;

struct Parsed
{
    std::vector<String> names;
    std::vector<Entries> entries;
    int64_t capacity = 0;
};

Parsed parse(const std::string& text, const String& separators = "\t:=", bool trim = true)
{
    ConfigFile file;
    std::unique_ptr<DataStream> stream(FileResourceManager::createTextDataStream("test.cfg", text.c_str()));
    file.load(*stream, separators, trim);
    Parsed parsed;
    int64_t count = 0;
    ConfigFile::Section* sections = file.getSections(count);
    for (int64_t i = 0; i < count; ++i) {
        parsed.names.push_back(sections[i].name);
        parsed.entries.emplace_back(sections[i].settings->begin(), sections[i].settings->end());
    }
    return parsed;
}

TEST(ConfigFileTest, ByteOrderMarkBeforeTheFirstHeader)
{
    Parsed p = parse("\xEF\xBB\xBF[General]\nFileSystem=Media\n");
    EXPECT_EQ(p.names, (std::vector<String>{"", "General"}));
    EXPECT_TRUE(p.entries[0].empty());
    EXPECT_EQ(p.entries[1], (Entries{{"FileSystem", "Media"}}));
}

TEST(ConfigFileTest, RepeatedSectionsAndKeysKeepFileOrder)
{
    Parsed p = parse("[A]\nk=1\nz=9\n[B]\nx=0\n[A]\nk=2\n[]\nloose=yes\n");
    EXPECT_EQ(p.names, (std::vector<String>{"", "A", "B"}));
    EXPECT_EQ(p.entries[1], (Entries{{"k", "1"}, {"k", "2"}, {"z", "9"}}));
    EXPECT_EQ(p.entries[0], (Entries{{"loose", "yes"}}));
}

TEST(ConfigFileTest, KeyAndValueSplitting)
{
    Parsed p = parse("alone\nempty=\nk==v\na = b\nk2:=v2\n\t#indented comment\n@c\n   \n");
    EXPECT_EQ(p.entries[0], (Entries{{"a", "b"}, {"empty", ""}, {"k", "v"}, {"k2", "v2"}}));

    Parsed raw = parse("a = b\n", "=", false);
    EXPECT_EQ(raw.entries[0], (Entries{{"a ", " b"}}));
}

TEST(ConfigFileTest, TwentyNamedSectionsGrowTheArrayOnce)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "[S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
    Parsed p = parse(text);
    ASSERT_EQ(p.names.size(), 21u);
    EXPECT_EQ(p.names[1], "S0");
    EXPECT_EQ(p.names[20], "S19");
    EXPECT_EQ(p.entries[20], (Entries{{"k", "19"}}));
}

TEST(ConfigFileTest, SecondLoadReplacesTheFirst)
{
    ConfigFile file;
    std::unique_ptr<DataStream> first(FileResourceManager::createTextDataStream("a", "[X]\nk=1\n"));
    std::unique_ptr<DataStream> second(FileResourceManager::createTextDataStream("b", "k=2\n"));
    file.load(*first);
    file.load(*second);
    int64_t count = 0;
    ConfigFile::Section* sections = file.getSections(count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(sections[0].settings->size(), 1u);
}

TEST(ConfigFileTest, LoadsAFileThroughTheMediaLookup)
{
    testing::TempDir dir;
    dir.write("resource.cfg", "[General]\nFileSystem: Media/UI \n");
    Root root;
    root.setRootPath(dir.path().c_str());
    FileResourceManager::create("");
    ConfigFile file;
    file.load("resource.cfg");
    int64_t count = 0;
    ConfigFile::Section* sections = file.getSections(count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(sections[1].settings->begin()->second, "Media/UI");

    file.load("missing.cfg");
    file.getSections(count);
    EXPECT_EQ(count, 1);
    FileResourceManager::destroy();
}

} // namespace
} // namespace ZELK
