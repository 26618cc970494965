#include "Util/Buffer.h"

#include "Memory/ZelkMemory.h"

#include <cstring>

namespace ZELK {

Buffer::Buffer(uint32_t size)
{
    Buffer::allocate(size);
}

Buffer::Buffer(uint32_t size, void* data, bool takeOwnership)
    : data_(static_cast<uint8_t*>(data)), cursor_(data_), size_(size), ownsData_(takeOwnership)
{
}

Buffer::~Buffer()
{
    Buffer::release();
}

uint8_t* Buffer::allocate(uint32_t size)
{
    release();
    data_ = static_cast<uint8_t*>(ZelkMalloc(size));
    cursor_ = data_;
    size_ = size;
    ownsData_ = true;
    return data_;
}

void Buffer::release()
{
    if (ownsData_ && data_)
        ZelkFree(data_);
    data_ = nullptr;
    cursor_ = nullptr;
    size_ = 0;
    ownsData_ = false;
    flag_ = 0;
}

void Buffer::attach(uint32_t size, void* data)
{
    release();
    data_ = static_cast<uint8_t*>(data);
    cursor_ = data_;
    size_ = size;
    ownsData_ = false;
}

void Buffer::copyFrom(uint32_t size, const void* source)
{
    allocate(size);
    if (size)
        std::memcpy(data_, source, size);
}

void Buffer::copyFrom(const Buffer& other)
{
    copyFrom(other.getSize(), other.getData());
}

uint32_t Buffer::detach(uint8_t*& data)
{
    data = data_;
    const uint32_t size = size_;
    data_ = nullptr;
    size_ = 0;
    ownsData_ = false;
    return size;
}

bool Buffer::write(uint32_t count, const void* source)
{
    if (!hasRoom(count))
        return false;
    std::memcpy(cursor_, source, count);
    cursor_ += count;
    return true;
}

} // namespace ZELK
