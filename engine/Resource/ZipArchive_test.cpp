#include "Resource/ZipArchive.h"

#include "Object/Exception.h"
#include "Object/Root.h"
#include "ResourceFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZELK {
namespace {

using testing::PackBuilder;
using testing::TempDir;

// A pack under a root folder, opened as the archive kind "Pak".
class PackTest : public ::testing::Test
{
protected:
    PackTest() { root.setRootPath(dir.path().c_str()); }

    std::unique_ptr<ZipArchive> loadPack(const PackBuilder& pack, const char* name = "data.pak")
    {
        pack.writeTo(dir / name);
        auto archive = std::make_unique<ZipArchive>(name, "Pak");
        archive->load();
        return archive;
    }

    static String content(DataStream* stream)
    {
        std::unique_ptr<DataStream> owned(stream);
        return owned->getAsString();
    }

    TempDir dir;
    Root root;
};

TEST_F(PackTest, ReadsStoredAndDeflatedEntries)
{
    const std::string big(5000, 'z');
    auto pack = loadPack(PackBuilder()
                             .add("textures/a.png", "stored bytes")
                             .add("scripts/b.lua", big, 1)
                             .add("tiny.txt", "hello", 1)); // below 8 bytes: kept as is
    EXPECT_EQ(content(pack->open("textures/a.png", "")), "stored bytes");
    EXPECT_EQ(content(pack->open("scripts/b.lua", "")), String(big.c_str()));
    EXPECT_EQ(content(pack->open("tiny.txt", "")), "hello");

    std::unique_ptr<DataStream> stream(pack->open("textures/a.png", ""));
    EXPECT_NE(dynamic_cast<ResourcePackDataStream*>(stream.get()), nullptr);
    EXPECT_EQ(stream->getName(), "textures/a.png");
    EXPECT_TRUE(stream->isWriteable());
}

TEST_F(PackTest, ListingStopsAtTheFirstEmptyEntryAndSkipsDeleted)
{
    auto pack = loadPack(PackBuilder()
                             .add("one", "1", 0, 1)
                             .add("two", "2", 0, 2)
                             .add("three", "3", 0, 1)
                             .add("four", "4", 0, 0)
                             .add("five", "5", 0, 1));
    EXPECT_EQ(pack->list(), (StringVector{"one", "three"}));
    EXPECT_EQ(content(pack->open("five", "")), "5"); // indexed though not listed
    EXPECT_THROW(pack->open("two", ""), Exception);
    EXPECT_FALSE(pack->exists("two"));

    std::unique_ptr<FileInfoList> infos(pack->listFileInfo());
    ASSERT_EQ(infos->size(), 2u);
    EXPECT_EQ((*infos)[1].fileName, "three");
    EXPECT_EQ((*infos)[1].baseName, "three");
    EXPECT_EQ((*infos)[1].archive, pack.get());
    EXPECT_EQ((*infos)[1].uncompressedSize, 1u);
}

TEST_F(PackTest, OpenIgnoresCaseButExistsDoesNot)
{
    auto pack = loadPack(PackBuilder().add("textures/a.png", "first").add("TEXTURES/A.PNG", "second"));
    EXPECT_EQ(content(pack->open("Textures/A.png", "")), "first");
    EXPECT_EQ(content(pack->open("TEXTURES/A.PNG", "")), "first");
    EXPECT_FALSE(pack->exists("Textures/A.png"));
    EXPECT_TRUE(pack->exists("TEXTURES/A.PNG"));
    EXPECT_EQ(pack->list().size(), 2u);
}

TEST_F(PackTest, UnreadableEntriesRaise)
{
    PackBuilder::Entry eight{"eight", "12345678", 1};
    eight.forceStored = true; // size 8 must be a zlib stream
    PackBuilder::Entry tooBig{"inflates-longer", std::string(100, 'a'), 1};
    tooBig.sizeOverride = 50;
    PackBuilder::Entry badMethod{"method", "xyz", 7};
    auto pack = loadPack(PackBuilder().add(eight).add(tooBig).add(badMethod));
    for (const char* name : {"eight", "inflates-longer", "method", "absent"}) {
        try {
            pack->open(name, "");
            FAIL() << name << " must not open";
        } catch (const Exception& e) {
            EXPECT_EQ(e.getMessage(),
                      String("Error: Error in function ZipArchive::open, read file ") + name + " fail!");
        }
    }
}

TEST_F(PackTest, AMissingOrDamagedPackListsNothingAndRaises)
{
    ZipArchive missing("absent.pak", "Pak");
    missing.load();
    EXPECT_THROW(missing.list(), Exception);
    EXPECT_THROW(missing.listFileInfo(), Exception);

    std::string bytes = PackBuilder().add("a", "1").bytes();
    bytes[7] = '\x80'; // entry count with its top bit set
    TempDir other;
    other.write("bad.pak", bytes);
    CLizArchive reader;
    EXPECT_FALSE(reader.open((other / "bad.pak").c_str()));
    int32_t count = -1;
    EXPECT_EQ(reader.getEntries(count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(PackTest, LargeReadBuffersAreNotKeptAfterwards)
{
    const std::string large(2 * 1024 * 1024, 'L');
    dir.write("big.pak", PackBuilder().add("large", large, 1).add("small", "0123456789").bytes());
    CLizArchive reader;
    ASSERT_TRUE(reader.open((dir / "big.pak").c_str()));
    uint32_t size = 0;
    ASSERT_NE(reader.ReadFile("large", size), nullptr);
    EXPECT_EQ(size, large.size());
    EXPECT_GE(reader.getBufferedBytes(), large.size());
    const uint8_t* small = reader.ReadFile("small", size);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(small), size), "0123456789");
    EXPECT_LT(reader.getBufferedBytes(), 1024u * 1024u);
    EXPECT_EQ(reader.ReadFile("absent", size), nullptr);
    EXPECT_EQ(reader.getLastError(),
              "Error in function CLizArchive::ReadFile, the file deleted is not existed!\n");
}

TEST_F(PackTest, AForgedEntrySizeIsRefusedWithoutReservingIt)
{
    PackBuilder::Entry stored{"stored", "abc"};
    stored.sizeOverride = 0x7FFFFFF0;
    PackBuilder::Entry packed{"packed", std::string(100, 'p'), 1};
    packed.sizeOverride = 0x7FFFFFF0;
    dir.write("forged.pak", PackBuilder().add(stored).add(packed).bytes());
    CLizArchive reader;
    ASSERT_TRUE(reader.open((dir / "forged.pak").c_str()));
    for (const char* name : {"stored", "packed"}) {
        uint32_t size = 0;
        EXPECT_EQ(reader.ReadFile(name, size), nullptr) << name;
        EXPECT_LT(reader.getBufferedBytes(), 1024u * 1024u) << name;
    }
}

TEST_F(PackTest, EmptyEntryOpensAsAnEmptyStream)
{
    auto pack = loadPack(PackBuilder().add("empty", ""));
    std::unique_ptr<DataStream> stream(pack->open("empty", ""));
    EXPECT_EQ(stream->size(), 0u);
    EXPECT_TRUE(stream->eof());
}

} // namespace
} // namespace ZELK
