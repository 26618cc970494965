#include "Render/GPUBuffer.h"

#include "Log/ErrorReport.h"
#include "Log/Log.h"
#include "Util/Buffer.h"

#include <vector>

namespace ZELK {

namespace {
std::vector<GPUBuffer*>& delayedBuffers()
{
    static std::vector<GPUBuffer*> list;
    return list;
}
bool g_reportInRenderQueue = true;
} // namespace

GPUBuffer::GPUBuffer(uint32_t kind, uint32_t usage, const Buffer& data)
    : mKind(kind), mUsage(usage), mSize(data.getSize())
{
}

GPUBuffer::GPUBuffer(uint32_t kind, uint32_t usage, uint32_t size) : mKind(kind), mUsage(usage), mSize(size)
{
}

void GPUBuffer::delayRelease(GPUBuffer* buffer, const char* name)
{
    if (!buffer)
        return;
    delayedBuffers().push_back(buffer);
    if (buffer->mInRenderQueue && g_reportInRenderQueue) {
        g_reportInRenderQueue = false;
        reportErrorWithFile(Log::getLogFilePath().c_str(), "GPUBuffer::delayRelease  [%s] inRenderQueue",
                            name ? name : "");
        ZELK_LOG_ERROR("GPUBuffer::delayRelease  [%s] inRenderQueue", name ? name : "");
    }
}

void GPUBuffer::releaseDelayed()
{
    std::vector<GPUBuffer*> list;
    list.swap(delayedBuffers());
    for (GPUBuffer* buffer : list)
        delete buffer;
}

size_t GPUBuffer::delayedCount()
{
    return delayedBuffers().size();
}

} // namespace ZELK
