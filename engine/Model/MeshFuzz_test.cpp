// Seeded mutations of valid mesh and skin files of every version. Each damaged file must either
// read or fail with the reader's error naming the file; the test build's AddressSanitizer catches
// any read outside the buffer.

#include <gtest/gtest.h>

#include <memory>

#include "ByteMutator.h"
#include "MeshFileBuilder.h"
#include "Model/Mesh.h"
#include "Util/ByteCursor.h"

namespace ZELK {
namespace {

using testing::MeshFileBuilder;
using testing::Mutator;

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
    // Name lengths at the reader's 260-byte limit and 16-bit counts are the boundaries that matter.
    Mutator mutator(20261218, {3, 259, 260, 65535});
    int failures = 0;
    for (int round = 0; round < 4000; ++round) {
        const auto& seed = seeds[size_t(round) % seeds.size()];
        const std::string bytes = mutator.mutate(seed.first);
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
