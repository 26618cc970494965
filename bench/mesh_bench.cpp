// layer: mw_engine
// Mesh files and CPU skinning. Reading a large mesh (a 200 x 200 grid, about 1.3 MB) reports
// bytes_per_second beside a plain copy of the same bytes; reading 1,000 small meshes reports
// items_per_second (meshes); CPU skinning of 10,000 vertices with 60 bones reports vertices per
// second.

#include "Model/Mesh.h"
#include "Model/SubMesh.h"
#include "Scene/CpuSkinning.h"
#include "engine/testing/MeshFileBuilder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace ZELK;
using ZELK::testing::MeshFileBuilder;

const std::string& largeMesh()
{
    static const std::string bytes = [] {
        MeshFileBuilder file(3, false);
        file.addGrid(200);
        return file.bytes();
    }();
    return bytes;
}

void BM_CopyLargeMeshBytes(benchmark::State& state)
{
    const std::string& bytes = largeMesh();
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_CopyLargeMeshBytes);

void BM_ReadLargeMesh(benchmark::State& state)
{
    const std::string& bytes = largeMesh();
    for (auto _ : state) {
        Mesh mesh("large.mesh");
        mesh.halfPrecision = state.range(0) != 0;
        mesh.parseMeshBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false);
        benchmark::DoNotOptimize(mesh.getSubMeshCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadLargeMesh)->Arg(0)->Arg(1);

void BM_ReadSmallMeshes(benchmark::State& state)
{
    MeshFileBuilder file(2, false);
    file.addQuad();
    const std::string bytes = file.bytes();
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) {
            Mesh mesh("small.mesh");
            mesh.parseMeshBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false);
            benchmark::DoNotOptimize(mesh.getSubMeshCount());
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}
BENCHMARK(BM_ReadSmallMeshes);

void BM_CpuSkinning(benchmark::State& state)
{
    constexpr int kBones = 60;
    MeshFileBuilder file(3, true);
    MeshFileBuilder::SubMesh& s = file.addGrid(99); // 10,000 vertices
    for (int b = 0; b < kBones; ++b)
        s.bones.push_back(uint32_t(b));
    for (size_t v = 0; v < s.vertices.size(); ++v) {
        s.vertices[v].blendIndices = {uint8_t(v % kBones), uint8_t((v + 7) % kBones),
                                      uint8_t((v + 31) % kBones), 0};
        s.vertices[v].blendWeights = {0.5f, 0.3f, 0.2f};
    }
    const std::string bytes = file.bytes();
    Mesh mesh("skin.skin");
    mesh.parseMeshBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true);
    const SubMesh& sub = *mesh.getSubMesh(0);
    CpuSkinning::SourceLayout layout;
    CpuSkinning::SourceLayout::of(sub, layout);
    std::vector<Matrix4> bones(kBones);
    for (int b = 0; b < kBones; ++b)
        bones[size_t(b)].fromAxisAngle(Vector3(0, 1, 0), 0.01f * float(b));
    std::vector<uint8_t> lit = CpuSkinning::initLit(sub, layout);
    for (auto _ : state) {
        CpuSkinning::skinLit(sub, layout, bones.data(), kBones, &sub.boneList, lit.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sub.vertexCount));
}
BENCHMARK(BM_CpuSkinning);

} // namespace
