#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Util/CharsetEncoding.h"

using namespace ZELK;

namespace {
std::vector<uint8_t> convert(std::vector<uint8_t> source)
{
    LoadCharsetEncoding();
    std::vector<char> out(source.size() * 3 / 2 + 1, '\x7F');
    char* const destination = out.data();
    uint32_t length = 99;
    GBKToUTF8(source.data(), uint32_t(source.size()), destination, length);
    EXPECT_EQ(out[length], 0);
    return std::vector<uint8_t>(out.begin(), out.begin() + length);
}
} // namespace

TEST(CharsetEncoding, ConvertsGbkToUtf8)
{
    struct Case
    {
        std::vector<uint8_t> in, out;
    };
    const Case cases[] = {
        {{}, {}},
        {{0x61, 0x62, 0x63}, {0x61, 0x62, 0x63}},
        {{0xB0, 0xA1}, {0xE5, 0x95, 0x8A}},
        {{0xA1, 0xA4}, {0xC2, 0xB7}},
        {{0xA1, 0xAA}, {0xE2, 0x80, 0x94}},
        {{0x81, 0x40}, {0xE4, 0xB8, 0x82}},
        {{0xFE, 0x4F}, {0xEF, 0xA8, 0xA9}},
        {{0x61, 0xB0}, {0x61}},
        {{0x80, 0x41}, {}},
        {{0xB0, 0x20}, {}},
        {{0xAA, 0xA1}, {}},
        {{0xA8, 0xBC}, {0xEE, 0x9F, 0x87}},
        {{0xFE, 0x50}, {0xEE, 0xA0, 0x95}},
        {{0xFE, 0x7F}, {0xEE, 0xA1, 0x84}},
        {{0xFE, 0xA0}, {0xEE, 0xA1, 0xA5}},
        {{0x61, 0x00, 0x62}, {0x61, 0x00, 0x62}},
        {{0xB0, 0x00}, {}},
        {{0xB0, 0xA1, 0xB0, 0xA1, 0x78}, {0xE5, 0x95, 0x8A, 0xE5, 0x95, 0x8A, 0x78}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convert(c.in), c.out);
}

TEST(CharsetEncoding, TableCoversCodePage936)
{
    LoadCharsetEncoding();
    LoadCharsetEncoding(); // a second build changes nothing
    uint32_t mapped = 0;
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead)
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            const uint8_t in[2] = {uint8_t(lead), uint8_t(trail)};
            char buffer[4];
            char* const destination = buffer;
            uint32_t length = 0;
            GBKToUTF8(in, 2, destination, length);
            mapped += length > 0;
        }
    EXPECT_EQ(mapped, 21874u);
}
