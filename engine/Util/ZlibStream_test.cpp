#include "Util/ZlibStream.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <zlib.h>

namespace ZELK {
namespace {

Vector<uint8_t> compress(const String& text, int windowBits = 0)
{
    Vector<uint8_t> sink;
    {
        ZlibDeflateWriter writer(sink, windowBits);
        EXPECT_EQ(writer.write(text.data(), text.size()), 0);
    }
    return sink;
}

String inflateAll(const Vector<uint8_t>& bytes, int32_t& result, int windowBits = 0)
{
    ZlibInflateReader reader(bytes.data(), bytes.size(), windowBits);
    String out;
    reader.readAll(out);
    result = reader.getResult();
    return out;
}

TEST(ZlibStream, RoundTripsAndKnownBytes)
{
    // zlib's default-level output for "hello".
    const Vector<uint8_t> known{0x78, 0x9c, 0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x07, 0x00, 0x06, 0x2c, 0x02, 0x15};
    EXPECT_EQ(compress("hello"), known);
    int32_t result = 0;
    EXPECT_EQ(inflateAll(known, result), "hello");
    EXPECT_EQ(result, 5);

    // A raw deflate stream when the window bits ask for one.
    const Vector<uint8_t> raw = compress("raw text raw text", -15);
    EXPECT_EQ(inflateAll(raw, result, -15), "raw text raw text");
}

TEST(ZlibStream, ReaderOutcomes)
{
    int32_t result = 0;
    EXPECT_EQ(inflateAll({}, result), "");
    EXPECT_EQ(result, -2); // nothing to inflate: the stream cannot complete

    EXPECT_EQ(inflateAll(compress(""), result), "");
    EXPECT_EQ(result, -1); // a valid block of nothing

    Vector<uint8_t> corrupt = compress("some text that is long enough");
    corrupt[4] ^= 0xFF;
    inflateAll(corrupt, result);
    EXPECT_EQ(result, -2);

    const Vector<uint8_t> ok = compress("once");
    ZlibInflateReader reader(ok.data(), ok.size());
    String out;
    reader.readAll(out);
    EXPECT_EQ(reader.getResult(), 4);
    reader.readAll(out); // already finished
    EXPECT_EQ(out, "");
    EXPECT_EQ(reader.getResult(), -1);
}

TEST(ZlibStream, LargeInputsCrossTheChunkSize)
{
    String bytes;
    for (int i = 0; i < 2000001; ++i)
        bytes += static_cast<char>((i * 7) % 251);
    Vector<uint8_t> sink;
    {
        ZlibDeflateWriter writer(sink);
        for (char c : bytes)
            ASSERT_EQ(writer.writeByte(static_cast<uint8_t>(c)), 0);
    }
    int32_t result = 0;
    EXPECT_EQ(inflateAll(sink, result), bytes);
    EXPECT_EQ(result, 2000001);

    const String big = bytes + bytes; // one write of 4,000,002 bytes
    EXPECT_EQ(inflateAll(compress(big), result), big);
    EXPECT_EQ(result, 4000002);
}

TEST(ZlibStream, RefusedSettingsThrow)
{
    Vector<uint8_t> sink;
    try {
        ZlibDeflateWriter writer(sink, 99);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "failed to initialize zlib. code: " + std::to_string(Z_STREAM_ERROR));
    }
}

} // namespace
} // namespace ZELK
