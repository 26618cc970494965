#pragma once

// The engine set up for an OpenGL benchmark: a GLX context with a size x size frame buffer bound as
// the host's, the root, the resource groups with the engine's shader folders (and the extra ones
// asked for) and an initialised OpenGL renderer of that size. Needs an X display with GLX (run under
// xvfb-run); without one, or when the renderer fails to start, valid() is false.

#include "GLES2Render/GLES2Renderer.h"
#include "Object/Root.h"
#include "Resource/FileSystemArchive.h"
#include "engine/testing/GLTestContext.h"

#include "Render/GPUBuffer.h"
#include "Render/RenderInput.h"
#include "Render/Renderable.h"

#include <initializer_list>
#include <memory>

struct BenchRenderer
{
    BenchRenderer(int size, std::initializer_list<const char*> extraFolders = {});
    ~BenchRenderer();
    BenchRenderer(const BenchRenderer&) = delete;
    BenchRenderer& operator=(const BenchRenderer&) = delete;

    bool valid() const { return renderer != nullptr; }
    // One frame of the render stages over what is queued.
    void renderFrame()
    {
        renderer->setRendering(true);
        renderer->renderScene();
        renderer->setRendering(false);
    }

    ZELK::testing::GLTestContext context;
    ZELK::Root root;
    ZELK::FileSystemArchiveFactory folders;
    ZELK::GLES2Renderer* renderer = nullptr;
};

// One queued mesh of a benchmark scene with the buffers and input it draws from.
struct BenchDrawItem
{
    std::unique_ptr<ZELK::GPUBuffer> vb, ib;
    std::unique_ptr<ZELK::RenderInput> input;
    std::unique_ptr<ZELK::Renderable> renderable;
};
