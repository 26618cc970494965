#pragma once

#include <cstdint>
#include <string>

namespace ZELK {

class Buffer;

// One GPU memory buffer. A buffer that a queued render item may still read is released through
// delayRelease and deleted once the frame's scene rendering has finished.
class GPUBuffer
{
public:
    enum Kind : uint32_t
    {
        GBT_VERTEX = 0,
        GBT_INDEX = 1, // 16-bit indices
        GBT_UNIFORM = 2
    };

    GPUBuffer(uint32_t kind, uint32_t usage, const Buffer& data);
    GPUBuffer(uint32_t kind, uint32_t usage, uint32_t size);
    virtual ~GPUBuffer() = default;

    virtual void* map() = 0;
    virtual void unmap() = 0;
    virtual bool updateData(uint32_t offset, const Buffer& data) = 0;
    virtual bool updateSubData(uint32_t offset, uint32_t size, const void* bytes) = 0;
    virtual bool updateSubData(uint32_t offset, const Buffer& data) = 0;
    virtual void setLabel(const std::string& name) = 0;

    uint32_t getKind() const { return mKind; }
    uint32_t getUsage() const { return mUsage; }
    uint32_t getSize() const { return mSize; }
    bool isInRenderQueue() const { return mInRenderQueue; }
    void setInRenderQueue(bool on) { mInRenderQueue = on; }

    // Queues the buffer for deletion after the frame; null is ignored. `name` only labels the
    // report made when the buffer is still used by a render queue.
    static void delayRelease(GPUBuffer* buffer, const char* name);
    // Deletes every queued buffer in queue order.
    static void releaseDelayed();
    static size_t delayedCount();

protected:
    uint32_t mKind;
    uint32_t mUsage;
    uint32_t mSize;
    bool mInRenderQueue = false;
};

} // namespace ZELK
