#include "Render/ScreenQuad.h"

#include <cstdint>

#include "Image/PixelFormat.h"
#include "Render/GPUBuffer.h"
#include "Render/Material.h"
#include "Render/RenderInput.h"
#include "Render/Renderer.h"
#include "Util/Buffer.h"

namespace ZELK {

ScreenQuad::~ScreenQuad()
{
    delete mRenderable.renderInput;
    mRenderable.renderInput = nullptr;
    delete mVertices;
    delete mIndices;
}

const std::vector<RenderInput::VertexElement>& ScreenQuad::vertexFormat()
{
    static const std::vector<RenderInput::VertexElement> layout = {{VS_POSITION, PF_RGB32_FLOAT},
                                                                   {VS_TEXCOORD, PF_RG32_FLOAT}};
    return layout;
}

bool ScreenQuad::build(ShaderProgram* program, Material* material)
{
    // x, y, z, u, v per corner.
    static const float vertices[20] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, 1, 1, 0, 1, 1, -1, 1, 0, 0, 1};
    static const uint16_t indices[6] = {0, 3, 2, 0, 2, 1};
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer || mRenderable.renderInput)
        return false;
    mVertices = renderer->createVertexBuffer(4, Buffer(sizeof vertices, const_cast<float*>(vertices), false));
    mIndices = renderer->createIndexBuffer(4, Buffer(sizeof indices, const_cast<uint16_t*>(indices), false));
    RenderInput* input =
        mVertices && mIndices ? renderer->createRenderInput(vertexFormat(), program) : nullptr;
    if (!input)
        return false;
    input->setVertexBuffer(mVertices, 20, mIndices, 6);
    input->topology = PT_TRIANGLE_LIST;
    mRenderable.renderInput = input;
    mRenderable.setMaterial(material);
    return true;
}

void ScreenQuad::draw(Material* material)
{
    if (material && material->active())
        render();
}

void ScreenQuad::render()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (renderer && mRenderable.renderInput)
        renderer->render(mRenderable.renderInput, true, false);
}

} // namespace ZELK
