#pragma once

#include <cstdint>
#include <string>

#include "Render/GPUBuffer.h"

namespace ZELK {

// The GL buffer object behind a vertex, index, instance or uniform buffer.
class GLES2GPUBuffer : public GPUBuffer
{
public:
    // Raise "Unknown GPUBufferType." for a kind without a GL target.
    GLES2GPUBuffer(uint32_t kind, uint32_t usage, const Buffer& data);
    GLES2GPUBuffer(uint32_t kind, uint32_t usage, uint32_t size);
    ~GLES2GPUBuffer() override;

    void* map() override { return nullptr; }
    void unmap() override {}
    bool updateData(uint32_t offset, const Buffer& data) override;
    bool updateSubData(uint32_t offset, uint32_t size, const void* bytes) override;
    bool updateSubData(uint32_t offset, const Buffer& data) override;
    void setLabel(const std::string& name) override;

    uint32_t getGLName() const { return mName; }
    uint32_t getGLTarget() const { return mTarget; }

private:
    uint32_t glUsage() const;
    void create(const void* bytes, uint32_t size);

    uint32_t mTarget = 0;
    uint32_t mName = 0;
};

} // namespace ZELK
