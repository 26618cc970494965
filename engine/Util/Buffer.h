#pragma once

// A plain byte block: data, size, a write cursor and whether the block is owned. An owned block
// comes from the engine allocator and is freed on release; a wrapped one is left alone.

#include "Memory/AllocPolicy.h"

#include <cstdint>

namespace ZELK {

class Buffer : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    Buffer() = default;
    explicit Buffer(uint32_t size);
    // Frees data on release only when takeOwnership is set.
    Buffer(uint32_t size, void* data, bool takeOwnership);
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    virtual ~Buffer();

    // Releases the current bytes, then owns size new ones.
    virtual uint8_t* allocate(uint32_t size);
    // Frees owned bytes; every field becomes 0.
    virtual void release();
    // Releases the current bytes, then wraps the given ones without owning them.
    virtual void attach(uint32_t size, void* data);
    virtual void copyFrom(uint32_t size, const void* source);
    virtual void copyFrom(const Buffer& other);
    virtual uint8_t* getData() const { return data_; }
    virtual uint32_t getSize() const { return size_; }
    // Declares a size; nothing is reallocated, so it must not exceed the block.
    virtual void setSize(uint32_t size) { size_ = size; }
    // Hands the bytes to the caller, who then owns them; returns their size.
    virtual uint32_t detach(uint8_t*& data);
    virtual bool hasRoom(uint32_t count) const
    {
        return count <= static_cast<uint32_t>(data_ + size_ - cursor_);
    }
    // Copies count bytes at the cursor and advances it; false, copying nothing, when they do not fit.
    virtual bool write(uint32_t count, const void* source);
    virtual uint8_t* getCurrent() const { return cursor_; }
    virtual uint32_t getPosition() const { return static_cast<uint32_t>(cursor_ - data_); }
    virtual void rewind() { cursor_ = data_; }
    virtual void setFlag(uint8_t flag) { flag_ = flag; }
    virtual uint8_t getFlag() const { return flag_; }

private:
    uint8_t* data_ = nullptr;
    uint8_t* cursor_ = nullptr;
    uint32_t size_ = 0;
    bool ownsData_ = false;
    uint8_t flag_ = 0;
};

} // namespace ZELK
