#include "GLES2Render/GLES2GPUBuffer.h"

#include "GLES2Render/GLES2Api.h"
#include "Object/Exception.h"
#include "Object/Root.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {
RenderSettings* statistics()
{
    Root* root = Root::getSingletonPtr();
    return root && root->render.enableStatistics ? &root->render : nullptr;
}
} // namespace

GLES2GPUBuffer::GLES2GPUBuffer(uint32_t kind, uint32_t usage, const Buffer& data)
    : GPUBuffer(kind, usage, data)
{
    switch (kind) {
    case GBT_VERTEX:
        mTarget = GL_ARRAY_BUFFER;
        break;
    case GBT_INDEX:
        mTarget = GL_ELEMENT_ARRAY_BUFFER;
        break;
    case GBT_UNIFORM:
        mTarget = GL_UNIFORM_BUFFER;
        break;
    default:
        ZELK_EXCEPT("Unknown GPUBufferType.");
    }
    create(data.getData(), data.getSize());
}

GLES2GPUBuffer::GLES2GPUBuffer(uint32_t kind, uint32_t usage, uint32_t size) : GPUBuffer(kind, usage, size)
{
    if (kind == GBT_VERTEX)
        mTarget = GL_ARRAY_BUFFER;
    else if (kind == GBT_INDEX)
        mTarget = GL_ELEMENT_ARRAY_BUFFER;
    else
        ZELK_EXCEPT("Unknown GPUBufferType.");
    create(nullptr, size);
}

void GLES2GPUBuffer::create(const void* bytes, uint32_t size)
{
    ZELK_GL(glGenBuffers(1, &mName));
    ZELK_GL(glBindBuffer(mTarget, mName));
    if (size)
        ZELK_GL(glBufferData(mTarget, size, bytes, glUsage()));
    ZELK_GL(glBindBuffer(mTarget, 0));
    if (RenderSettings* s = statistics())
        s->gpuBufferBytes += int32_t(size);
}

GLES2GPUBuffer::~GLES2GPUBuffer()
{
    ZELK_GL(glDeleteBuffers(1, &mName));
    if (RenderSettings* s = statistics())
        s->gpuBufferBytes -= int32_t(mSize);
}

uint32_t GLES2GPUBuffer::glUsage() const
{
    return (mUsage & 7u) == 4u ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
}

bool GLES2GPUBuffer::updateData(uint32_t offset, const Buffer& data)
{
    const uint32_t size = data.getSize();
    ZELK_GL(glBindBuffer(mTarget, mName));
    if (offset != 0 && uint64_t(offset) + size <= mSize) {
        ZELK_GL(glBufferSubData(mTarget, offset, size, data.getData()));
    } else if (offset == 0) {
        ZELK_GL(glBufferData(mTarget, size, data.getData(), glUsage()));
        if (RenderSettings* s = statistics())
            s->gpuBufferBytes += int32_t(size) - int32_t(mSize);
        mSize = size;
    } else {
        // The data lands past the end: grow the store to offset + size, keeping the bytes before
        // the offset and placing the data at it, so the recorded size always matches the store.
        const uint32_t newSize = offset + size;
        const uint32_t kept = offset < mSize ? offset : mSize;
        GLuint copy = 0;
        if (kept) {
            ZELK_GL(glGenBuffers(1, &copy));
            ZELK_GL(glBindBuffer(GL_COPY_WRITE_BUFFER, copy));
            ZELK_GL(glBufferData(GL_COPY_WRITE_BUFFER, kept, nullptr, GL_STREAM_COPY));
            ZELK_GL(glCopyBufferSubData(mTarget, GL_COPY_WRITE_BUFFER, 0, 0, kept));
        }
        ZELK_GL(glBufferData(mTarget, newSize, nullptr, glUsage()));
        if (kept) {
            ZELK_GL(glBindBuffer(GL_COPY_READ_BUFFER, copy));
            ZELK_GL(glCopyBufferSubData(GL_COPY_READ_BUFFER, mTarget, 0, 0, kept));
            ZELK_GL(glBindBuffer(GL_COPY_READ_BUFFER, 0));
            ZELK_GL(glBindBuffer(GL_COPY_WRITE_BUFFER, 0));
            ZELK_GL(glDeleteBuffers(1, &copy));
        }
        ZELK_GL(glBufferSubData(mTarget, offset, size, data.getData()));
        if (RenderSettings* s = statistics())
            s->gpuBufferBytes += int32_t(newSize) - int32_t(mSize);
        mSize = newSize;
    }
    ZELK_GL(glBindBuffer(mTarget, 0));
    if (RenderSettings* s = statistics())
        ++s->bufferUpdates;
    return true;
}

bool GLES2GPUBuffer::updateSubData(uint32_t offset, uint32_t size, const void* bytes)
{
    ZELK_GL(glBindBuffer(mTarget, mName));
    ZELK_GL(glBufferSubData(mTarget, offset, size, bytes));
    if (offset + size > mSize)
        mSize = offset + size;
    ZELK_GL(glBindBuffer(mTarget, 0));
    if (RenderSettings* s = statistics())
        ++s->bufferUpdates;
    return true;
}

bool GLES2GPUBuffer::updateSubData(uint32_t offset, const Buffer& data)
{
    return updateSubData(offset, data.getSize(), data.getData());
}

void GLES2GPUBuffer::setLabel(const std::string& name)
{
    if (hasObjectLabel())
        ZELK_GL(glObjectLabel(GL_BUFFER, mName, GLsizei(name.size()), name.c_str()));
}

} // namespace ZELK
