#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Memory/AllocPolicy.h"
#include "Render/RenderInput.h"
#include "Render/RenderState.h"

namespace ZELK {

class Camera;
class GPUBuffer;
class Renderable;
class ShaderProgram;
class Texture;

// Draws tessellated quads (the faces of a block, say) into a small RGBA texture off screen: the
// pictures (icons) of blocks. The tessellation manager gives it its program and states once.
class TessPictureFactory : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    static constexpr uint32_t kPictureSize = 128;
    // Bytes of one quad vertex.
    static constexpr uint32_t kVertexStride = 24;

    // One batch of quads with one texture; four vertices and six indices per quad.
    struct PictureItem
    {
        uint16_t quadCount = 0;
        GPUBuffer* vertexBuffer = nullptr;
        GPUBuffer* indexBuffer = nullptr;
        Texture* texture = nullptr;
    };

    TessPictureFactory() = default;
    virtual ~TessPictureFactory();
    TessPictureFactory(const TessPictureFactory&) = delete;
    TessPictureFactory& operator=(const TessPictureFactory&) = delete;

    void setProgram(ShaderProgram* program);
    void createBlendState(const BlendDesc& desc);
    void createDepthStencilState(const DepthStencilDesc& desc);
    void createRasterizerState(const RasterizerDesc& desc);
    void createRenderInput(const std::vector<RenderInput::VertexElement>& vertexElements);
    void createSamplerState(const SamplerState::SamplerDesc& desc);

    // Clears `texture` (a new 128 x 128 RGBA texture when null, owned by the caller) and draws the
    // items' quads and then the renderables into it, under the renderer's mutex. The render target
    // current before stays bound afterwards.
    Texture* renderPicture(const std::vector<PictureItem>& items, const std::vector<Renderable*>& renderables,
                           const Camera& camera, Texture* texture);

private:
    std::unique_ptr<RenderInput> mRenderInput;
    ShaderProgram* mProgram = nullptr;
    std::shared_ptr<SamplerState> mSampler;
    BlendState* mBlendState = nullptr;
    DepthStencilState* mDepthStencilState = nullptr;
    RasterizerState* mRasterizerState = nullptr;
    int32_t mWvpIndex = -1;
    int32_t mSamplerIndex = -1;
};

} // namespace ZELK
