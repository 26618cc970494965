#include "Render/GPUBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCaptureSink.h"

namespace ZELK {
namespace {

std::vector<std::string> g_deleted;

class NamedBuffer : public GPUBuffer
{
public:
    explicit NamedBuffer(std::string name) : GPUBuffer(GBT_VERTEX, 4, 16u), mName(std::move(name)) {}
    ~NamedBuffer() override { g_deleted.push_back(mName); }
    void* map() override { return nullptr; }
    void unmap() override {}
    bool updateData(uint32_t, const Buffer&) override { return true; }
    bool updateSubData(uint32_t, uint32_t, const void*) override { return true; }
    bool updateSubData(uint32_t, const Buffer&) override { return true; }
    void setLabel(const std::string&) override {}

private:
    std::string mName;
};

TEST(GPUBufferTest, DelayedBuffersGoInQueueOrderAndAQueuedOneIsReportedOnce)
{
    g_deleted.clear();
    GPUBuffer::delayRelease(nullptr, "x");
    EXPECT_EQ(GPUBuffer::delayedCount(), 0u);

    testing::ScopedLogRecorder recorder;
    auto* first = new NamedBuffer("first");
    auto* second = new NamedBuffer("second");
    first->setInRenderQueue(true);
    second->setInRenderQueue(true);
    GPUBuffer::delayRelease(first, "first");
    GPUBuffer::delayRelease(second, "second");
    EXPECT_EQ(GPUBuffer::delayedCount(), 2u);
    GPUBuffer::releaseDelayed();
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(GPUBuffer::delayedCount(), 0u);
    EXPECT_TRUE(recorder.contains("GPUBuffer::delayRelease  [first] inRenderQueue"));
    EXPECT_FALSE(recorder.contains("[second] inRenderQueue"));
}

} // namespace
} // namespace ZELK
