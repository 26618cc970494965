#pragma once

// MD5 message digest (RFC 1321) of bytes, of an engine string or of a whole stream.

#include "Memory/MemoryAllocatorConfig.h"

#include <cstddef>
#include <cstdint>
#include <istream>

namespace ZELK {

class MD5
{
public:
    MD5(const void* data, size_t length);
    explicit MD5(const String& text);
    // Reads the stream to its end; a stream already in a failed state adds nothing.
    explicit MD5(std::istream& stream);

    // Adds bytes to the message.
    void update(const void* data, size_t length);
    // The 16 digest bytes of everything added so far.
    const uint8_t* digest();
    // The digest as 32 lower-case hexadecimal characters.
    String toString();
    static String toHex(const uint8_t* bytes, size_t length);

private:
    void init();
    void transform(const uint8_t block[64]);

    uint32_t state_[4];
    uint32_t count_[2]; // message length in bits, low word first
    uint8_t buffer_[64];
    uint8_t digest_[16];
    bool finished_ = false;
};

} // namespace ZELK
