// layer: mw_engine
// Opening and reading 10,000 small resources: through the file resource manager from a game folder,
// through a resource group's pack archive, and with a plain fopen/fread loop over the same files.
// Compare items_per_second of each engine path with the plain loop.

#include "Object/Root.h"
#include "Resource/ArchiveManager.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ZipArchive.h"
#include "engine/testing/ResourceFixtures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ZELK;

constexpr int FileCount = 10000;

// 10,000 text files of about 200 bytes in 100 folders under <tmp>/game, and the same files in one pack.
struct Corpus
{
    Corpus()
    {
        std::string pattern;
        for (int i = 0; i < 10; ++i)
            pattern += "resource line " + std::to_string(i) + " with some text\n";
        testing::PackBuilder pack;
        for (int i = 0; i < FileCount; ++i) {
            const std::string name = "res" + std::to_string(i / 100) + "/file" + std::to_string(i) + ".txt";
            const std::string content = std::to_string(i) + pattern;
            dir.write("game/" + name, content);
            pack.add(name, content, 1);
            names.push_back(name.c_str());
            paths.push_back(dir / ("game/" + name));
        }
        pack.writeTo(dir / "data.pak");

        root.setRootPath(dir.path().c_str());
        root.setGamePath((dir / "game").c_str());
        ArchiveManager::create()->addArchiveFactory(&packs);
        groups = ResourceGroupManager::create(String(dir.path().c_str()));
        groups->addResourceLocation(String(dir.path().c_str()), "data.pak", "Pak", "Packs");
        files = FileResourceManager::create("bench");
    }

    testing::TempDir dir;
    Root root;
    ZipArchiveFactory packs;
    ResourceGroupManager* groups = nullptr;
    FileResourceManager* files = nullptr;
    std::vector<String> names;
    std::vector<std::string> paths;
};

Corpus& corpus()
{
    static Corpus instance;
    return instance;
}

void BM_PlainFopenFread(benchmark::State& state)
{
    Corpus& c = corpus();
    std::vector<char> buffer;
    for (auto _ : state) {
        for (const std::string& path : c.paths) {
            FILE* file = std::fopen(path.c_str(), "rb");
            std::fseek(file, 0, SEEK_END);
            const long size = std::ftell(file);
            std::fseek(file, 0, SEEK_SET);
            buffer.resize(static_cast<size_t>(size));
            benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
            std::fclose(file);
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}
BENCHMARK(BM_PlainFopenFread)->Unit(benchmark::kMillisecond);

void BM_FileResourceManagerFolder(benchmark::State& state)
{
    Corpus& c = corpus();
    for (auto _ : state) {
        for (const String& name : c.names) {
            std::unique_ptr<DataStream> stream(c.files->openResource(name));
            benchmark::DoNotOptimize(stream->getAsString());
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}
BENCHMARK(BM_FileResourceManagerFolder)->Unit(benchmark::kMillisecond);

// A pack location is read through its group's index and the archive's open, as loaders of pack
// resources do (the file resource manager reads files on disk only).
void BM_ResourceGroupPack(benchmark::State& state)
{
    Corpus& c = corpus();
    ResourceGroupManager::ResourceGroup* group = c.groups->getResourceGroup("Packs");
    for (auto _ : state) {
        for (const String& name : c.names) {
            Archive* archive = group->index.find(name)->second;
            std::unique_ptr<DataStream> stream(archive->open(name, ""));
            benchmark::DoNotOptimize(stream->getAsString());
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}
BENCHMARK(BM_ResourceGroupPack)->Unit(benchmark::kMillisecond);

} // namespace
