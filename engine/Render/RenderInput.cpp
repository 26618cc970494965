#include "Render/RenderInput.h"

#include "Render/GPUBuffer.h"

namespace ZELK {

RenderInput::~RenderInput()
{
    delete secondIndexBuffer;
}

void RenderInput::setVertexBuffer(GPUBuffer* vb, uint32_t stride, GPUBuffer* ib, uint32_t count)
{
    vertexBuffer = vb;
    vertexStride = stride;
    if (ib) {
        indexBuffer = ib;
        indexCount = count;
    }
}

void RenderInput::setSecondIndexBuffer(GPUBuffer* ib, uint32_t count)
{
    if (secondIndexBuffer != ib)
        delete secondIndexBuffer;
    secondIndexBuffer = ib;
    secondIndexCount = count;
}

} // namespace ZELK
