// Damaged input for the readers of packs, zips and streams: seeded mutations of valid files. Each
// damaged file must either read as a file of its format or fail with the reader's error; the test
// build's AddressSanitizer catches any read outside a buffer.

#include "ByteMutator.h"
#include "LogCaptureSink.h"
#include "Object/ConfigFile.h"
#include "Object/Exception.h"
#include "Object/Root.h"
#include "Resource/DataStream.h"
#include "Resource/ZipArchive.h"
#include "Resource/ZipSystemArchive.h"
#include "ResourceFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace ZELK {
namespace {

using testing::Mutator;
using testing::PackBuilder;
using testing::TempDir;

// Touches every byte, so ASan sees a content pointer that does not cover its size.
uint32_t checksum(const uint8_t* data, uint64_t size)
{
    uint32_t sum = 0;
    for (uint64_t i = 0; i < size; ++i)
        sum = sum * 31 + data[i];
    return sum;
}

TEST(ResourceFuzzTest, DamagedPacksReadOrFailCleanly)
{
    TempDir dir;
    Root root;
    root.setRootPath(dir.path().c_str());
    const std::string valid = PackBuilder()
                                  .add("a.txt", "plain content")
                                  .add("b.bin", std::string(3000, 'b') + "tail", 1)
                                  .add("c.txt", "tiny", 1)
                                  .add("gone.txt", "deleted", 0, 2)
                                  .bytes();
    Mutator mutator(20240611);
    int opened = 0;
    int failedReads = 0;
    for (int i = 0; i < 1500; ++i) {
        const std::string bytes = mutator.mutate(valid);
        dir.write("fuzz.pak", bytes);
        ZipArchive pack("fuzz.pak", "Pak");
        pack.load();
        StringVector names;
        try {
            names = pack.list();
            ++opened;
        } catch (const Exception& e) {
            EXPECT_EQ(e.getMessage(), "Error: Error in function ZipArchive::list, get file list fail!");
            continue;
        }
        names.push_back("a.txt");
        for (const String& name : names) {
            try {
                std::unique_ptr<DataStream> stream(pack.open(name, ""));
                const String content = stream->getAsString();
                checksum(reinterpret_cast<const uint8_t*>(content.data()), content.size());
                EXPECT_LE(content.size(), bytes.size() * 1032 + 64);
            } catch (const Exception& e) {
                ++failedReads;
                EXPECT_EQ(e.getMessage().rfind("Error: Error in function ZipArchive::open, read file ", 0),
                          0u);
            }
        }
    }
    EXPECT_GT(opened, 100);    // the mutations leave many packs readable in part
    EXPECT_GT(failedReads, 0); // and damage many entries
}

TEST(ResourceFuzzTest, DamagedZipsReadOrFailCleanly)
{
    TempDir dir;
    testing::writeZip(dir / "valid.zip", {{"asset/a.png", std::string(2000, 'a')},
                                          {"asset/sub/b.txt", "bee"},
                                          {"Logic/logic_version", "logic.zip"},
                                          {"empty", ""}});
    const std::string valid = testing::readFile(dir / "valid.zip");
    Mutator mutator(7);
    testing::ScopedLogRecorder log;
    int readFailures = 0;
    int reads = 0;
    for (int i = 0; i < 1500; ++i) {
        dir.write("fuzz.zip", mutator.mutate(valid));
        ZipSystemArchive zip("Fuzz", (dir / "fuzz.zip").c_str(), "ZipPak");
        for (const String& name : zip.getFileSet(false)) {
            String content;
            ++reads;
            if (zip.readAsBinary(name, content))
                checksum(reinterpret_cast<const uint8_t*>(content.data()), content.size());
            else
                ++readFailures;
            zip.isFile(name);
            zip.getEntryTime(name);
        }
        zip.getFileList("asset/");
    }
    int logged = 0;
    for (const auto& m : log.messages())
        logged += m.message.rfind("ZipSystemArchive::readAsBinary error buffer==Null", 0) == 0;
    EXPECT_GT(reads, 0);
    EXPECT_EQ(logged, readFailures); // every failed read of a listed entry says so
}

TEST(ResourceFuzzTest, DamagedStreamsKeepInsideTheirBuffers)
{
    std::string valid;
    for (int i = 0; i < 20; ++i) {
        const std::string text = "entry " + std::to_string(i);
        valid += std::string{static_cast<char>(text.size()), 0} + text;
        valid += "\x00\x00\x00\x10"
                 "key = value\r\n[Section]\n";
    }
    Mutator mutator(99);
    for (int i = 0; i < 1000; ++i) {
        std::string bytes = mutator.mutate(valid);
        MemoryDataStream stream(bytes.data(), bytes.size(), false, true);
        for (int step = 0; step < 200 && !stream.eof(); ++step) {
            switch (step % 5) {
            case 0:
                stream.readString();
                break;
            case 1:
                stream.skip(static_cast<int32_t>(stream.readU32() % 64) - 32);
                break;
            case 2: {
                char line[32];
                stream.readLine(line, sizeof(line) - 1, "\n\r");
                break;
            }
            case 3:
                stream.getLine(true);
                break;
            default:
                stream.skipLine(";");
                break;
            }
            ASSERT_LE(stream.tell(), bytes.size());
        }
        stream.seek(0);
        ConfigFile config;
        config.load(stream);

        std::istringstream input(bytes);
        FileStreamDataStream file("fuzz", static_cast<std::istream*>(&input), false);
        for (int step = 0; step < 100 && !file.eof(); ++step) {
            file.readString();
            file.getLine(false);
        }
    }
}

} // namespace
} // namespace ZELK
