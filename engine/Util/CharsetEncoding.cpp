#include "Util/CharsetEncoding.h"

#include <atomic>
#include <mutex>

namespace ZELK {

// Generated at build time (see tools/gbk).
extern const uint16_t kGbkSinglePairs[];
extern const uint16_t kGbkSinglePairsCount;
extern const uint16_t kGbkRuns[];
extern const uint16_t kGbkRunsCount;

namespace {
uint16_t gTable[32768];
std::atomic<const uint16_t*> gTableRef{nullptr};
std::once_flag gBuilt;
} // namespace

void LoadCharsetEncoding()
{
    std::call_once(gBuilt, [] {
        for (uint32_t i = 0; i + 1 < kGbkSinglePairsCount; i += 2)
            gTable[kGbkSinglePairs[i] - 0x8000u] = kGbkSinglePairs[i + 1];
        for (uint32_t i = 0; i + 2 < kGbkRunsCount; i += 3) {
            const uint32_t first = kGbkRuns[i], last = kGbkRuns[i + 1];
            for (uint32_t code = first; code <= last; ++code)
                gTable[code - 0x8000u] = static_cast<uint16_t>(kGbkRuns[i + 2] + (code - first));
        }
        gTableRef.store(gTable);
    });
}

void GBKToUTF8(const uint8_t* source, uint32_t sourceLength, char* const& destination, uint32_t& outputLength)
{
    const uint16_t* table = gTableRef.load();
    auto* out = reinterpret_cast<uint8_t*>(destination);
    uint32_t at = 0;
    int lead = -1;
    for (uint32_t i = 0; i < sourceLength; ++i) {
        const uint8_t b = source[i];
        if (lead < 0) {
            if (b < 0x80)
                out[at++] = b;
            else
                lead = b;
            continue;
        }
        const uint16_t c = table ? table[((lead & 0x7F) << 8) | b] : 0;
        lead = -1;
        if (c == 0)
            continue;
        if (c < 0x80) {
            out[at++] = static_cast<uint8_t>(c);
        } else if (c < 0x800) {
            out[at++] = static_cast<uint8_t>(0xC0 | (c >> 6));
            out[at++] = static_cast<uint8_t>(0x80 | (c & 0x3F));
        } else {
            out[at++] = static_cast<uint8_t>(0xE0 | (c >> 12));
            out[at++] = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
            out[at++] = static_cast<uint8_t>(0x80 | (c & 0x3F));
        }
    }
    out[at] = 0;
    outputLength = at;
}

} // namespace ZELK
