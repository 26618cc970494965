#include "Util/MD5.h"

#include <cstring>

namespace ZELK {

namespace {

const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

const uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                             5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                             4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                             6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

uint32_t rotateLeft(uint32_t x, uint32_t n)
{
    return (x << n) | (x >> (32 - n));
}

void encode(uint8_t* out, const uint32_t* in, size_t words)
{
    for (size_t i = 0; i < words; ++i)
        for (size_t b = 0; b < 4; ++b)
            out[4 * i + b] = static_cast<uint8_t>(in[i] >> (8 * b));
}

} // namespace

MD5::MD5(const void* data, size_t length)
{
    init();
    update(data, length);
}

MD5::MD5(const String& text) : MD5(text.data(), text.size()) {}

MD5::MD5(std::istream& stream)
{
    init();
    if (!stream.good())
        return;
    char block[1024];
    while (stream) {
        stream.read(block, sizeof block);
        if (stream.gcount() > 0)
            update(block, static_cast<size_t>(stream.gcount()));
    }
}

void MD5::init()
{
    state_[0] = 0x67452301;
    state_[1] = 0xefcdab89;
    state_[2] = 0x98badcfe;
    state_[3] = 0x10325476;
    count_[0] = count_[1] = 0;
    finished_ = false;
}

void MD5::update(const void* data, size_t length)
{
    const uint8_t* input = static_cast<const uint8_t*>(data);
    finished_ = false;
    size_t index = (count_[0] >> 3) & 0x3F;
    const uint64_t bits = (uint64_t(count_[1]) << 32 | count_[0]) + (uint64_t(length) << 3);
    count_[0] = static_cast<uint32_t>(bits);
    count_[1] = static_cast<uint32_t>(bits >> 32);

    size_t i = 0;
    const size_t room = 64 - index;
    if (length >= room) {
        std::memcpy(buffer_ + index, input, room);
        transform(buffer_);
        for (i = room; i + 64 <= length; i += 64)
            transform(input + i);
        index = 0;
    }
    if (length > i)
        std::memcpy(buffer_ + index, input + i, length - i);
}

const uint8_t* MD5::digest()
{
    if (finished_)
        return digest_;
    // Pad a copy, so more bytes can still be added to the message afterwards.
    uint32_t state[4];
    std::memcpy(state, state_, sizeof state);
    uint32_t count[2] = {count_[0], count_[1]};
    uint8_t buffer[64];
    std::memcpy(buffer, buffer_, sizeof buffer);

    uint8_t bits[8];
    encode(bits, count_, 2);
    static const uint8_t kPadding[64] = {0x80};
    const size_t index = (count_[0] >> 3) & 0x3F;
    update(kPadding, index < 56 ? 56 - index : 120 - index);
    update(bits, 8);
    encode(digest_, state_, 4);

    std::memcpy(state_, state, sizeof state);
    count_[0] = count[0];
    count_[1] = count[1];
    std::memcpy(buffer_, buffer, sizeof buffer);
    finished_ = true;
    return digest_;
}

String MD5::toString()
{
    return toHex(digest(), 16);
}

String MD5::toHex(const uint8_t* bytes, size_t length)
{
    static const char kDigits[] = "0123456789abcdef";
    String hex(length * 2, '0');
    for (size_t i = 0; i < length; ++i) {
        hex[2 * i] = kDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kDigits[bytes[i] & 0xF];
    }
    return hex;
}

void MD5::transform(const uint8_t block[64])
{
    uint32_t m[16];
    for (size_t i = 0; i < 16; ++i)
        m[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 |
               uint32_t(block[4 * i + 3]) << 24;

    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (uint32_t i = 0; i < 64; ++i) {
        uint32_t f, g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const uint32_t next = d;
        d = c;
        c = b;
        b = b + rotateLeft(a + f + kSine[i] + m[g], kShift[i]);
        a = next;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

} // namespace ZELK
