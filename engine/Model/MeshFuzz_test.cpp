// Seeded mutations of valid mesh and skin files of every version. Each damaged file must either
// read or fail with the reader's error naming the file; the test build's AddressSanitizer catches
// any read outside the buffer.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "MeshFileBuilder.h"
#include "Model/Mesh.h"
#include "Util/ByteCursor.h"

namespace ZELK {
namespace {

using testing::MeshFileBuilder;

std::string mutate(std::mt19937& random, std::string bytes)
{
    auto pick = [&](size_t n) { return n ? size_t(random() % n) : 0; };
    const int edits = 1 + int(pick(4));
    for (int i = 0; i < edits; ++i) {
        switch (pick(4)) {
        case 0:
            if (!bytes.empty())
                bytes[pick(bytes.size())] ^= char(1 + pick(255));
            break;
        case 1: // a count or length field to an edge value
            if (bytes.size() >= 4) {
                static const uint32_t values[] = {0,          1,          3,          259,  260,
                                                  0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 65535};
                const uint32_t v = values[pick(9)];
                std::memcpy(&bytes[pick(bytes.size() / 4) * 4], &v, 4);
            }
            break;
        case 2:
            bytes.resize(pick(bytes.size() + 1));
            break;
        default:
            bytes.append(pick(32), char(pick(256)));
            break;
        }
    }
    return bytes;
}

TEST(MeshFuzz, DamagedFilesOfEveryVersionReadOrFailClearly)
{
    std::vector<std::pair<std::string, bool>> seeds;
    for (int version = 1; version <= 4; ++version)
        for (bool skinned : {false, true}) {
            MeshFileBuilder file(version, skinned);
            MeshFileBuilder::SubMesh& a = file.addGrid(3);
            a.bones = {0, 1, 2};
            a.normal = "n.png";
            if (version > 1) {
                MeshFileBuilder::SubMesh& b = file.addQuad();
                b.hasColor = true;
                b.hasTexCoord1 = true;
            }
            seeds.emplace_back(file.bytes(), skinned);
        }
    std::mt19937 random(20261218);
    int failures = 0;
    for (int round = 0; round < 4000; ++round) {
        const auto& seed = seeds[size_t(round) % seeds.size()];
        const std::string bytes = mutate(random, seed.first);
        for (bool half : {false, true}) {
            Mesh mesh("fuzz.mesh");
            mesh.halfPrecision = half;
            mesh.lodEnabled = true;
            try {
                mesh.parseMeshBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                    seed.second);
            } catch (const ByteCursorError& error) {
                ++failures;
                ASSERT_NE(std::string(error.what()).find("fuzz.mesh"), std::string::npos) << error.what();
            }
        }
    }
    EXPECT_GT(failures, 0);
}

} // namespace
} // namespace ZELK
