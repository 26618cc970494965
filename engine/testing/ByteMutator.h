#pragma once
// Seeded damage to valid files, for the mutation tests of the file readers.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace ZELK {
namespace testing {

// Byte flips, random 32-bit fields, truncations and growths of a valid file.
class Mutator
{
public:
    // `edgeValues` adds the boundaries of the reader at hand (name lengths, 16-bit counts) to the
    // values a 32-bit field may be overwritten with.
    explicit Mutator(uint32_t seed, std::vector<uint32_t> edgeValues = {}) : random_(seed)
    {
        values_.insert(values_.end(), edgeValues.begin(), edgeValues.end());
    }

    std::string mutate(const std::string& original)
    {
        std::string bytes = original;
        const int edits = 1 + pick(4);
        for (int i = 0; i < edits; ++i) {
            switch (pick(5)) {
            case 0: // flip a byte
                if (!bytes.empty())
                    bytes[pick(bytes.size())] ^= static_cast<char>(1 + pick(255));
                break;
            case 1: // overwrite an aligned 32-bit field with an edge value
                if (bytes.size() >= 4) {
                    const size_t at = pick(bytes.size() / 4) * 4;
                    const uint32_t v = pick(3) ? values_[pick(values_.size())] : static_cast<uint32_t>(random_());
                    std::memcpy(&bytes[at], &v, 4);
                }
                break;
            case 2: // cut the end off
                bytes.resize(pick(bytes.size() + 1));
                break;
            case 3: // add garbage at the end
                bytes.append(pick(64), static_cast<char>(pick(256)));
                break;
            default: // zero a run
                if (!bytes.empty()) {
                    const size_t at = pick(bytes.size());
                    std::fill(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + 1 + pick(16)),
                              '\0');
                }
                break;
            }
        }
        return bytes;
    }

    size_t pick(size_t bound) { return bound ? random_() % bound : 0; }

private:
    std::mt19937 random_;
    std::vector<uint32_t> values_{0, 1, 7, 8, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 72, 80};
};

} // namespace testing
} // namespace ZELK
