#include "Util/GzipBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZELK {
namespace {

std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> compress(const std::vector<uint8_t>& input)
{
    std::vector<uint8_t> out(input.size() + 64);
    uint64_t length = out.size();
    EXPECT_EQ(gzipCompress(input.data(), input.size(), out.data(), length), 0);
    out.resize(length);
    return out;
}

TEST(GzipBuffer, RoundTripAndRefusals)
{
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "chunk " + std::to_string(i * 7919 % 1000) + ";";
    const std::vector<uint8_t> input = bytesOf(text);
    const std::vector<uint8_t> packed = compress(input);
    ASSERT_GT(packed.size(), 10u);
    EXPECT_EQ(packed[0], 0x1F); // a gzip stream
    EXPECT_EQ(packed[1], 0x8B);

    std::vector<uint8_t> out(input.size());
    uint64_t length = out.size();
    EXPECT_EQ(gzipDecompress(packed.data(), packed.size(), out.data(), length), 0);
    EXPECT_EQ(length, input.size());
    EXPECT_EQ(out, input);

    // A cut stream, a damaged one and one larger than the output fail instead of a short success.
    length = out.size();
    EXPECT_NE(gzipDecompress(packed.data(), packed.size() - 9, out.data(), length), 0);
    std::vector<uint8_t> damaged = packed;
    damaged[damaged.size() / 2] ^= 0x55;
    length = out.size();
    EXPECT_NE(gzipDecompress(damaged.data(), damaged.size(), out.data(), length), 0);
    length = out.size() - 1;
    EXPECT_NE(gzipDecompress(packed.data(), packed.size(), out.data(), length), 0);

    // Nothing to compress, or no room for it.
    uint64_t room = 64;
    EXPECT_EQ(gzipCompress(input.data(), 0, out.data(), room), -3);
    room = 4;
    EXPECT_NE(gzipCompress(input.data(), input.size(), out.data(), room), 0);
}

TEST(GzipBuffer, Base64)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        const std::string in = c.in;
        EXPECT_EQ(base64Encode(reinterpret_cast<const uint8_t*>(in.data()), in.size()), c.out) << c.in;
    }
}

} // namespace
} // namespace ZELK
