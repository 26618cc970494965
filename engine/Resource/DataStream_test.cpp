#include "Resource/DataStream.h"

#include "LogCaptureSink.h"
#include "Object/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace ZELK {
namespace {

using Bytes = std::vector<uint8_t>;

// A memory stream over a copy of the bytes, readable and writable.
struct MemoryFixture
{
    explicit MemoryFixture(Bytes content, bool readOnly = false)
        : bytes(std::move(content)), stream(bytes.data(), bytes.size(), false, readOnly)
    {
    }
    Bytes bytes;
    MemoryDataStream stream;
};

// A kind without its own line operations: reads come in chunks and steps back go through skip.
class ChunkedStream : public DataStream
{
public:
    explicit ChunkedStream(std::string text) : text_(std::move(text)) { mSize = text_.size(); }
    uint64_t read(void* buffer, uint64_t count) override
    {
        uint64_t n = std::min<uint64_t>(count, text_.size() - pos_);
        std::memcpy(buffer, text_.data() + pos_, n);
        pos_ += n;
        return n;
    }
    void skip(int32_t count) override { pos_ += count; }
    void seek(uint64_t position) override { pos_ = position; }
    uint64_t tell() const override { return pos_; }
    bool eof() const override { return pos_ >= text_.size(); }
    void close() override {}

private:
    std::string text_;
    uint64_t pos_ = 0;
};

TEST(DataStreamTest, IntegersAreBigEndian)
{
    MemoryFixture f({0xAB, 0x12, 0x34, 0x01, 0x02, 0x03, 0x04, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(f.stream.readU8(), 0xAB);
    EXPECT_EQ(f.stream.readU16(), 0x1234);
    EXPECT_EQ(f.stream.readU32(), 0x01020304u);
    EXPECT_EQ(f.stream.readU64(), 0x0102030405060708ull);
    EXPECT_TRUE(f.stream.eof());

    MemoryDataStream out(15, true);
    out.writeU8(0xAB);
    out.writeU16(0x1234);
    out.writeU32(0x01020304u);
    EXPECT_EQ(out.writeU64(0x0102030405060708ull), 8u);
    out.seek(0);
    const Bytes written(out.getCurrentPointer(), out.getCurrentPointer() + 15);
    EXPECT_EQ(written, f.bytes);
}

TEST(DataStreamTest, ShortIntegerReadKeepsBytesInTheHighHalf)
{
    MemoryFixture f({0xAA, 0xBB});
    EXPECT_EQ(f.stream.readU32(), 0xAABB0000u);
    EXPECT_EQ(f.stream.readU16(), 0u);
}

TEST(DataStreamTest, StringsHaveLittleEndianLengthPrefix)
{
    MemoryFixture f({0x03, 0x00, 'x', 'y', 'z', 0x00, 0x00});
    EXPECT_EQ(f.stream.readString(), "xyz");
    EXPECT_EQ(f.stream.readString(), "");
    EXPECT_TRUE(f.stream.eof());

    MemoryDataStream out(6, true);
    EXPECT_EQ(out.writeString("ab"), 2u);
    EXPECT_EQ(out.writeString(""), 0u);
    EXPECT_EQ(out.tell(), 6u);
    out.seek(0);
    EXPECT_EQ(Bytes(out.getCurrentPointer(), out.getCurrentPointer() + 6),
              (Bytes{0x02, 0x00, 'a', 'b', 0, 0}));

    // A length of 0x0102 is read as 258 bytes: both prefix bytes count.
    String text(258, 'q');
    MemoryDataStream big(300, true);
    big.writeString(text);
    big.seek(0);
    EXPECT_EQ(big.readU8(), 0x02);
    EXPECT_EQ(big.readU8(), 0x01);
    big.seek(0);
    EXPECT_EQ(big.readString(), text);
}

TEST(DataStreamTest, StringTooLongForItsPrefixIsRefused)
{
    testing::ScopedLogRecorder log;
    MemoryDataStream out(70000, true);
    EXPECT_EQ(out.writeString(String(65536, 'a')), 0u);
    EXPECT_EQ(out.tell(), 0u);
    EXPECT_TRUE(log.contains("longer than its 16-bit length prefix"));

    EXPECT_EQ(out.writeString(String(65535, 'b')), 65535u);
    out.seek(0);
    EXPECT_EQ(out.readString().size(), 65535u);
}

TEST(DataStreamTest, ReadOnlyMemoryStreamRefusesWrites)
{
    MemoryFixture f({1, 2, 3}, true);
    EXPECT_FALSE(f.stream.isWriteable());
    EXPECT_EQ(f.stream.write("zz", 2), 0u);
    EXPECT_EQ(f.stream.writeU16(7), 0u);
    EXPECT_EQ(f.bytes, (Bytes{1, 2, 3}));
}

TEST(DataStreamTest, MemoryWritesStopAtTheEndOfTheBlock)
{
    MemoryFixture f({0, 0, 0});
    EXPECT_EQ(f.stream.write("abcdef", 6), 3u);
    EXPECT_EQ(f.bytes, (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(f.stream.write("x", 1), 0u);
}

TEST(DataStreamTest, MemoryPositionsStayInsideTheBlock)
{
    MemoryFixture f({1, 2, 3, 4});
    f.stream.skip(-10);
    EXPECT_EQ(f.stream.tell(), 0u);
    f.stream.seek(100);
    EXPECT_EQ(f.stream.tell(), 4u);
    uint8_t byte = 0;
    EXPECT_EQ(f.stream.read(&byte, 1), 0u);
    f.stream.skip(-1);
    EXPECT_EQ(f.stream.readU8(), 4);
}

TEST(DataStreamTest, NegativeByteCountsReadAndWriteNothing)
{
    MemoryFixture f({1, 2, 3});
    uint8_t buffer[4] = {};
    EXPECT_EQ(f.stream.readBytes(buffer, -1), 0u);
    EXPECT_EQ(f.stream.writeBytes(buffer, -1), 0u);
    EXPECT_EQ(f.stream.readBytes(buffer, 2), 2u);
    EXPECT_EQ(buffer[1], 2);
}

TEST(DataStreamTest, MemoryStreamCopiesTheRestOfASource)
{
    MemoryFixture source({9, 8, 7, 6});
    source.stream.skip(1);
    MemoryDataStream copy(source.stream);
    EXPECT_EQ(copy.size(), 4u); // the source's recorded size
    EXPECT_EQ(copy.readU8(), 8);
    EXPECT_EQ(copy.readU16(), 0x0706);
    EXPECT_TRUE(copy.eof());
}

TEST(DataStreamTest, ReadLineWithLineFeedDropsCarriageReturnOnEveryKind)
{
    const std::string text = "ab\r\ncd";
    std::istringstream input(text);
    FileStreamDataStream file("f", static_cast<std::istream*>(&input), false);
    MemoryFixture memory(Bytes(text.begin(), text.end()));
    ChunkedStream chunked(text);

    for (DataStream* stream : std::vector<DataStream*>{&file, &memory.stream, &chunked}) {
        char buffer[16];
        EXPECT_EQ(stream->readLine(buffer, 15, "\n"), 2u);
        EXPECT_STREQ(buffer, "ab");
        EXPECT_EQ(stream->readLine(buffer, 15, "\n"), 2u);
        EXPECT_STREQ(buffer, "cd");
    }
}

TEST(DataStreamTest, ReadLineWithNoRoomReturnsAnEmptyLine)
{
    MemoryFixture f({'a', '\n'});
    char buffer[1] = {'x'};
    EXPECT_EQ(f.stream.readLine(buffer, 0, "\n"), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(f.stream.tell(), 0u);
}

TEST(DataStreamTest, LongLineIsReadInPieces)
{
    std::istringstream input("abcdefgh\nz");
    FileStreamDataStream file("f", static_cast<std::istream*>(&input), false);
    MemoryFixture memory({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', '\n', 'z'});
    for (DataStream* stream : std::vector<DataStream*>{&file, &memory.stream}) {
        char buffer[6];
        EXPECT_EQ(stream->readLine(buffer, 5, "\n"), 5u);
        EXPECT_STREQ(buffer, "abcde");
        EXPECT_EQ(stream->readLine(buffer, 5, "\n"), 3u);
        EXPECT_STREQ(buffer, "fgh");
        EXPECT_EQ(stream->readLine(buffer, 5, "\n"), 1u);
        EXPECT_STREQ(buffer, "z");
    }
}

TEST(DataStreamTest, FileReadLineNeedsADelimiterAndUsesOnlyTheFirst)
{
    std::istringstream input("a;b,c");
    FileStreamDataStream file("f", static_cast<std::istream*>(&input), false);
    char buffer[8];
    EXPECT_THROW(file.readLine(buffer, 7, ""), Exception);

    testing::ScopedLogRecorder log;
    EXPECT_EQ(file.readLine(buffer, 7, ",;"), 3u);
    EXPECT_STREQ(buffer, "a;b");
    EXPECT_TRUE(log.contains("using only first delimeter"));
}

TEST(DataStreamTest, GetLineTrimsOnlyWhenAsked)
{
    const std::string text = "  x \r\nlast";
    for (bool trim : {true, false}) {
        MemoryFixture f(Bytes(text.begin(), text.end()));
        EXPECT_EQ(f.stream.getLine(trim), trim ? "x" : "  x ");
        EXPECT_EQ(f.stream.getLine(trim), "last");
        EXPECT_EQ(f.stream.getLine(trim), "");
    }
}

TEST(DataStreamTest, GetLineReturnsLinesLongerThanItsChunk)
{
    const std::string line(300, 'w');
    std::istringstream input(line + "\r\nnext\n");
    FileStreamDataStream file("f", static_cast<std::istream*>(&input), false);
    EXPECT_EQ(file.getLine(false), String(line.c_str()));
    EXPECT_EQ(file.getLine(false), "next");
    EXPECT_EQ(file.getLine(false), "");
}

TEST(DataStreamTest, SkipLineCountsTheDelimiter)
{
    MemoryFixture f({'a', 'b', '\n', 'c'});
    EXPECT_EQ(f.stream.skipLine("\n"), 3u);
    EXPECT_EQ(f.stream.skipLine("\n"), 1u);
    EXPECT_EQ(f.stream.skipLine("\n"), 0u);

    std::istringstream input("abc;de");
    FileStreamDataStream file("f", static_cast<std::istream*>(&input), false);
    EXPECT_EQ(file.skipLine(";"), 4u);
    EXPECT_EQ(file.readU8(), 'd');
    EXPECT_EQ(file.skipLine(";"), 1u);
}

TEST(DataStreamTest, FileStreamMeasuresItsSizeAndCanBeRepositionedAfterTheEnd)
{
    std::istringstream input("hello");
    FileStreamDataStream file("greeting", static_cast<std::istream*>(&input), false);
    EXPECT_EQ(file.size(), 5u);
    EXPECT_EQ(file.tell(), 0u);
    EXPECT_EQ(file.getName(), "greeting");
    EXPECT_EQ(file.getAsString(), "hello");
    char buffer[8];
    EXPECT_EQ(file.read(buffer, 8), 0u);
    EXPECT_TRUE(file.eof());
    file.seek(1);
    EXPECT_EQ(file.tell(), 1u);
    EXPECT_EQ(file.readU8(), 'e');
    EXPECT_EQ(file.write("x", 1), 0u); // no read-write file behind it
}

TEST(DataStreamTest, ReadWriteFileStreamWritesThroughToItsFile)
{
    const std::string path = ::testing::TempDir() + "/mw_datastream_rw.bin";
    auto* file = FileStreamDataStream::createStdStream<std::fstream>(
        path.c_str(), std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
    ASSERT_TRUE(file->is_open());
    {
        FileStreamDataStream stream(file, true);
        EXPECT_TRUE(stream.isWriteable());
        EXPECT_EQ(stream.writeU32(0xCAFEBABE), 4u);
    }
    std::ifstream back(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string("\xCA\xFE\xBA\xBE", 4));
}

} // namespace
} // namespace ZELK
