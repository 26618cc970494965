// Uploads and template downloads against a local server, reported through their promises.

#include "Editor/transferFileMrg.h"

#include "LocalHttpServer.h"
#include "Platform/libzippp.h"
#include "Resource/HttpPromise.h"
#include "ResourceFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace GameClient {
namespace {

namespace fs = std::filesystem;

// Runs a job on this thread and delivers its promise: the progress values, then success or the
// failure message.
struct Outcome
{
    std::vector<double> progress;
    bool ok = false;
    std::string message;
};

template <class Job> Outcome runJob(Job job)
{
    Outcome outcome;
    ZELK::HttpPromise promise = ZELK::HttpPromise::create();
    promise.onSuccess([&] { outcome.ok = true; });
    promise.onError([&](const ZELK::String& text) { outcome.message = text.c_str(); });
    job(promise);
    ZELK::HttpPromise::tickAll();
    return outcome;
}

TEST(FileTransfer, AGameFolderIsPackedSentAndTheArchiveRemoved)
{
    ZELK::testing::TempDir dir;
    ZELK::testing::LocalHttpServer server;
    fs::create_directories(fs::path(dir / "g/sub/deeper"));
    for (const char* name : {"a.txt", "b.txt", "sub/c.txt", "sub/deeper/d.txt"})
        std::ofstream(fs::path(dir / "g") / name) << name;
    std::ofstream(dir / "g/.hidden") << "skipped";

    FileTransfer* transfer = FileTransfer::create();
    transfer->setTransfer(dir / "g.zip", server.url("/up/g.zip"), "g", 3);
    ZELK::HttpPromise promise = ZELK::HttpPromise::create();
    EXPECT_DOUBLE_EQ(transfer->zipGameFile(dir / "g", dir / "g.zip", promise), 0.2);
    {
        libzippp::ZipArchive archive(dir / "g.zip");
        ASSERT_TRUE(archive.open());
        std::vector<std::string> names;
        for (const auto& entry : archive.getEntries())
            if (entry.isFile())
                names.push_back(entry.getName());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names,
                  (std::vector<std::string>{"g\\a.txt", "g\\b.txt", "g\\sub/c.txt", "g\\sub/deeper/d.txt"}));
    }
    // Six entries (four files, two folders): the last file reports at most 0.2.
    EXPECT_LE(promise.data()->progress, 0.2);
    EXPECT_GT(promise.data()->progress, 0.0);

    const Outcome outcome = runJob([&](ZELK::HttpPromise p) { EXPECT_EQ(transfer->uploadImpl(p), 200); });
    EXPECT_TRUE(outcome.ok);
    const auto uploads = server.uploads();
    ASSERT_EQ(uploads.count("up/g.zip"), 1u);
    EXPECT_GT(uploads.at("up/g.zip").size(), 0u);
    EXPECT_FALSE(fs::exists(dir / "g.zip"));
    FileTransfer::destroy();
}

TEST(FileTransfer, AMissingFileOrAnAbortFailsTheUpload)
{
    ZELK::testing::TempDir dir;
    ZELK::testing::LocalHttpServer server;
    FileTransfer* transfer = FileTransfer::create();
    transfer->setTransfer(dir / "none.bin", server.url("/up/none"), "", 0);
    Outcome outcome = runJob([&](ZELK::HttpPromise p) { EXPECT_EQ(transfer->uploadImpl(p), 0); });
    EXPECT_EQ(outcome.message, "failed to upload: " + dir / "none.bin");
    EXPECT_TRUE(server.uploads().empty());

    std::ofstream(dir / "big.bin") << std::string(1 << 20, 'x');
    transfer->setTransfer(dir / "big.bin", server.url("/up/big"), "", 0);
    transfer->uploadState = 1;
    outcome = runJob([&](ZELK::HttpPromise p) { transfer->uploadImpl(p); });
    EXPECT_EQ(outcome.message, "failed to upload: " + dir / "big.bin");
    EXPECT_TRUE(fs::exists(dir / "big.bin"));
    FileTransfer::destroy();
}

TEST(FileTransfer, GoingAwayAbortsAndWaitsForTheRunningUpload)
{
    ZELK::testing::TempDir dir;
    ZELK::testing::LocalHttpServer server;
    std::ofstream(dir / "big.bin") << std::string(4 << 20, 'x');
    FileTransfer* transfer = FileTransfer::create();
    transfer->setTransfer(dir / "big.bin", server.url("/up/big"), "", 0);
    int finished = -1;
    transfer->upload([](double, float) {}, [&](bool ok) { finished = ok; });
    FileTransfer::destroy(); // the job reads the transfer's fields: it must be over now
    for (int i = 0; i < 1000 && finished < 0; ++i) {
        ZELK::HttpPromise::tickAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(finished, 0);
}

TEST(TemplateManager, ATemplateIsFetchedUnpackedAndItsArchiveRemoved)
{
    ZELK::testing::TempDir dir;
    ZELK::testing::LocalHttpServer server;
    ZELK::testing::TempDir build;
    {
        libzippp::ZipArchive archive(build / "t.zip");
        ASSERT_TRUE(archive.open(libzippp::ZipArchive::New));
        archive.addData("tpl/main.lua", "print(1)", 8);
        archive.close();
    }
    std::ifstream in(build / "t.zip", std::ios::binary);
    server.put("t.zip", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    server.put("broken.zip", "not a zip");

    TemplateManager templates;
    templates.setTemplate(server.url("/files/t.zip"), dir / "t.zip");
    Outcome outcome = runJob([&](ZELK::HttpPromise p) { EXPECT_TRUE(templates.downloadTemplateImpl(p)); });
    EXPECT_TRUE(outcome.ok);
    EXPECT_TRUE(fs::exists(dir / "tpl/main.lua"));
    EXPECT_FALSE(fs::exists(dir / "t.zip"));

    templates.setTemplate(server.url("/files/broken.zip"), dir / "b.zip");
    outcome = runJob([&](ZELK::HttpPromise p) { EXPECT_FALSE(templates.downloadTemplateImpl(p)); });
    EXPECT_EQ(outcome.message, "failed to unzipGameGile, path:" + dir / "b.zip");
    EXPECT_FALSE(fs::exists(dir / "b.zip"));

    templates.setTemplate(server.url("/files/none.zip"), dir / "n.zip");
    outcome = runJob([&](ZELK::HttpPromise p) { templates.downloadTemplateImpl(p); });
    EXPECT_EQ(outcome.message, "Failed to download the template. HTTP status code: 404");
}

} // namespace
} // namespace GameClient
