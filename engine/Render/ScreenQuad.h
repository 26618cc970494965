#pragma once

#include <vector>

#include "Render/RenderInput.h"
#include "Render/Renderable.h"

namespace ZELK {

class GPUBuffer;
class Material;
class ShaderProgram;

// A full-screen quad (two triangles over clip space, texture coordinates 0..1) for copy and
// composition passes. It owns its buffers and render input.
class ScreenQuad
{
public:
    ScreenQuad() = default;
    ~ScreenQuad();
    ScreenQuad(const ScreenQuad&) = delete;
    ScreenQuad& operator=(const ScreenQuad&) = delete;

    // Position (three floats) then texture coordinate (two floats).
    static const std::vector<RenderInput::VertexElement>& vertexFormat();

    // Builds the geometry for `program`; the
    // renderable keeps a reference to `material` when one is given.
    bool build(ShaderProgram* program, Material* material);
    // Makes the material current and draws; nothing when the material cannot be made current.
    void draw(Material* material);
    // Draws with whatever is current.
    void render();

    Renderable& getRenderable() { return mRenderable; }

private:
    GPUBuffer* mVertices = nullptr;
    GPUBuffer* mIndices = nullptr;
    Renderable mRenderable;
};

} // namespace ZELK
