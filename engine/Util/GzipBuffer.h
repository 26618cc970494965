#pragma once

#include <cstdint>
#include <string>

namespace ZELK {

// Whole-buffer gzip and Base64 helpers for script and world payloads. Statuses are zlib's (0
// success, -3 data error, ...); `outputLength` holds the capacity on entry and the bytes written
// on success.

// A positive status is the count of input bytes left when the output filled up.
int32_t gzipCompress(const uint8_t* input, uint64_t inputLength, uint8_t* output, uint64_t& outputLength);
// Succeeds only when the whole gzip stream was read to its end: a cut or damaged stream, or one
// larger than the output, is an error rather than a short success.
int32_t gzipDecompress(const uint8_t* input, uint64_t inputLength, uint8_t* output, uint64_t& outputLength);
// RFC 4648 alphabet with "=" padding.
std::string base64Encode(const uint8_t* data, uint64_t length);

} // namespace ZELK
