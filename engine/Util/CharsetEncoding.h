#pragma once

// GBK (code page 936) text to UTF-8. Bytes below 0x80 are ASCII; a byte of 0x80 or more opens a
// two-byte character with the byte after it, whatever that byte is.

#include <cstdint>

namespace ZELK {

// Builds the GBK-to-Unicode table once; later calls change nothing.
void LoadCharsetEncoding();
// Converts exactly sourceLength bytes into destination, followed by a zero byte; outputLength
// receives the bytes written before the zero. The destination must hold sourceLength * 3 / 2 + 1
// bytes. Undecodable pairs and a lead byte at the end vanish.
void GBKToUTF8(const uint8_t* source, uint32_t sourceLength, char* const& destination,
               uint32_t& outputLength);

} // namespace ZELK
