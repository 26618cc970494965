#include "Image/ImageManager.h"

#include "Image/Image.h"
#include "Image/ImageCodec.h"
#include "LocalHttpServer.h"
#include "Object/Root.h"
#include "Resource/FileResourceManager.h"
#include "ResourceFixtures.h"
#include "Util/WorkerThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace ZELK {
namespace {

const std::string OnePixelPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06"
    "\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\x60\xf8\x5f\x0f\x00\x02\x87"
    "\x01\x80\xeb\x47\xba\x92\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

class ImageManagerTest : public ::testing::Test
{
protected:
    ImageManagerTest()
    {
        root.setRootPath(dir.path().c_str());
        FileResourceManager::create(String());
        ImageCodecRegistry::create();
        manager = ImageManager::create();
        server.put("pic.png", OnePixelPng);
    }
    ~ImageManagerTest() override
    {
        destroyDefaultWorkerThread();
        ImageManager::destroy();
        ImageCodecRegistry::destroy();
        FileResourceManager::destroy();
    }
    // Runs main-thread ticks until the promise finished (bounded).
    void tickUntil(const bool& done)
    {
        for (int i = 0; i < 1000 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            HttpPromise::tickAll();
            manager->processFinished();
        }
    }

    testing::TempDir dir;
    Root root;
    testing::LocalHttpServer server;
    ImageManager* manager = nullptr;
};

TEST_F(ImageManagerTest, AnImageDownloadsOnceAndOpensFromTheCacheAfterARestart)
{
    const String url = server.url("/files/pic.png").c_str();
    ASSERT_EQ(manager->getUrlState(url), "");
    manager->setUrlState(url, ImageManager::kDownloading);
    HttpPromise promise = HttpPromise::create();
    bool done = false;
    int successes = 0;
    String path;
    promise.onSuccess([&] { ++successes; });
    manager->downloadImage(url, promise, [&](const String& p) {
        path = p;
        done = true;
    });
    tickUntil(done);
    HttpPromise::tickAll();
    ASSERT_TRUE(done);
    EXPECT_EQ(successes, 1);
    const String name = manager->getUrlState(url);
    EXPECT_EQ(name.rfind("image_", 0), 0u);
    EXPECT_EQ(path, manager->getRootPath() + name);
    // A task queued twice finds the address no longer downloading and sends nothing.
    EXPECT_FALSE(manager->downloadImageImpl(url, HttpPromise::create(), nullptr));
    HttpPromise::tickAll();
    EXPECT_EQ(server.gets(), 1);

    ImageManager::destroy(); // writes the table
    manager = ImageManager::create();
    ASSERT_TRUE(manager->loadUrlConfig());
    EXPECT_EQ(manager->getUrlState(url), name);
    std::unique_ptr<Image> image(ImageManager::openImage(path));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 1u);
    EXPECT_EQ(server.gets(), 1);

    // A row whose file was deleted is not loaded again.
    std::filesystem::remove(path.c_str());
    ImageManager::destroy();
    manager = ImageManager::create();
    manager->loadUrlConfig();
    EXPECT_EQ(manager->getUrlState(url), "");
}

TEST_F(ImageManagerTest, AFailedDownloadRejectsAndForgetsTheAddress)
{
    const String url = server.url("/files/absent.png").c_str();
    manager->setUrlState(url, ImageManager::kDownloading);
    HttpPromise promise = HttpPromise::create();
    bool done = false;
    String message;
    promise.onError([&](const String& m) {
        message = m;
        done = true;
    });
    manager->downloadImage(url, promise, [](const String&) { FAIL() << "no callback for a failure"; });
    tickUntil(done);
    ASSERT_TRUE(done);
    EXPECT_NE(message.find("HTTP status code: 404"), String::npos);
    EXPECT_EQ(manager->getUrlState(url), "");
}

} // namespace
} // namespace ZELK
