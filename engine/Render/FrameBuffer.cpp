#include "Render/FrameBuffer.h"

#include "Render/RenderView.h"

namespace ZELK {

FrameBuffer::~FrameBuffer()
{
    for (RenderTargetView*& view : mColourViews) {
        delete view;
        view = nullptr;
    }
    delete mDepthStencilView;
    delete mAuxiliary;
}

void FrameBuffer::attachRenderTargetView(uint32_t index, RenderTargetView* view)
{
    if (index >= kColourSlots)
        return;
    detachRenderTargetView(index);
    mColourViews[index] = view;
    if (view)
        view->onAttached(int32_t(index));
}

void FrameBuffer::detachRenderTargetView(uint32_t index)
{
    if (index >= kColourSlots || !mColourViews[index])
        return;
    mColourViews[index]->onDetached();
    delete mColourViews[index];
    mColourViews[index] = nullptr;
}

void FrameBuffer::attachDepthStencilView(DepthStencilView* view)
{
    detachDepthStencilView();
    mDepthStencilView = view;
    if (view)
        view->onAttached();
}

void FrameBuffer::detachDepthStencilView()
{
    if (!mDepthStencilView)
        return;
    mDepthStencilView->onDetached();
    delete mDepthStencilView;
    mDepthStencilView = nullptr;
}

RenderTargetView* FrameBuffer::getRenderTargetView(uint32_t index) const
{
    return index < kColourSlots ? mColourViews[index] : nullptr;
}

void FrameBuffer::setAuxiliary(FrameBufferAuxiliary* object)
{
    if (object == mAuxiliary)
        return;
    delete mAuxiliary;
    mAuxiliary = object;
}

} // namespace ZELK
