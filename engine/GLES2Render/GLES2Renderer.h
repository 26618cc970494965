#pragma once

#include <cstdint>
#include <string>

#include "Render/Renderer.h"
#include "Util/Singleton.h"

namespace ZELK {

class GLES2RenderInput;

// The last values given to five GL states that only this cache may change.
class GLStateCache
{
public:
    GLStateCache();
    ~GLStateCache();
    static GLStateCache* instance();

    void setClearColor(float r, float g, float b, float a);
    void setClearDepth(float depth);
    void setClearStencil(int32_t stencil);
    void setDepthMask(uint8_t on);
    void setStencilMask(uint32_t mask);

    uint8_t getDepthMask() const { return mDepthWrite; }

private:
    uint8_t mColorWrite[4] = {1, 1, 1, 1};
    uint8_t mDepthWrite = 1;
    uint32_t mStencilWriteMask = 0xFFFFFFFFu;
    float mClearColor[4] = {0, 0, 0, 0};
    float mClearDepth = 1.0f;
    int32_t mClearStencil = 0;
};

// The OpenGL renderer. It draws through the context that the host made current and never swaps
// buffers: the host presents.
class GLES2Renderer : public Renderer, public Singleton<GLES2Renderer>
{
public:
    GLES2Renderer();
    ~GLES2Renderer() override;

    static GLES2Renderer* getGLSingletonPtr();

    // Probes the device and runs the delayed initialisation; false when any step of it failed.
    bool initialize(const RendererConfig& config) override;
    void shutdown() override;
    void destroyInstance() override;
    void checkOpenGLExtensions() override;
    void setViewportRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void setViewport(const Viewport* viewport) override;
    void setTexture(uint32_t unit, Texture* texture) override;
    uint32_t getBackendValue() const override { return 32; }
    uint32_t getLastError() override;
    void enableDepthBias(float factor, float units) override;
    void disableDepthBias() override;
    void setScissor(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void disableScissor() override;
    bool render(RenderInput* input, uint32_t indexCount, uint32_t indexOffset, bool draw,
                bool useSecondIndices) override;
    void renderIndexed(RenderInput* input, const uint16_t* indices, uint32_t indexCount) override;
    void render(RenderInput* input, bool draw, bool useSecondIndices) override;
    void getDepthRange(float out[2]) const override;
    void convertOrthoProjection(float out[16], const float in[16], float nearPlane,
                                float farPlane) const override;
    void convertPerspectiveProjection(float out[16], const float in[16]) const override;
    GPUBuffer* createInstanceBuffers(uint32_t usage, const Buffer& data) override;
    GPUBuffer* createBuffer(uint32_t kind, uint32_t usage, const Buffer& data) override;
    GPUBuffer* createInstanceBuffer(uint32_t usage, uint32_t size) override;
    GPUBuffer* createVertexBuffer(uint32_t usage, const Buffer& data) override;
    GPUBuffer* createIndexBuffer(uint32_t usage, const Buffer& data) override;
    GPUBuffer* createUniformBuffer(uint32_t usage, const Buffer& data) override;
    Texture* createTexture2D(uint16_t format, uint32_t usage, uint32_t width, uint32_t height,
                             uint32_t mipmaps, const Buffer& data) override;
    ShaderProgram* createShaderProgram(uint32_t id, const std::string& name) override;
    Shader* createShader(uint32_t type, const std::string& auxName, const std::string& fileName,
                         const char* source, bool tryMode) override;
    RenderInput* createRenderInput(const std::vector<RenderInput::VertexElement>& vertexFormat,
                                   ShaderProgram* program) override;
    RasterizerState* createRasterizerState(const RasterizerDesc& desc) override;
    DepthStencilState* createDepthStencilState(const DepthStencilDesc& desc) override;
    BlendState* createBlendState(const BlendDesc& desc) override;
    std::shared_ptr<SamplerState> createSamplerState(const SamplerState::SamplerDesc& desc) override;
    GPUTimeObject* createGPUTimeObject() override;
    FrameBuffer* createFrameBuffer() override;
    RenderTargetView* createRenderTargetView(uint16_t format, uint32_t width, uint32_t height) override;
    DepthStencilView* createDepthStencilView(uint16_t format, bool asTexture, uint32_t width,
                                             uint32_t height) override;
    bool readPixels(int32_t x, int32_t y, uint32_t width, uint32_t height,
                    std::vector<uint8_t>& buffer) override;
    uint32_t getCurrentFrameBuffer() override;
    void bindFrameBuffer(uint32_t name) override;
    void reservedHook() override {}
    bool isTimerQuerySupported() const override;
    bool isGPUTimerDisjoint() override;
    void clear(const ClearColour& clearColor, bool color, bool depth, bool stencil,
               float depthValue = 1.0f) override;
    void resetDefaultStates() override;
    bool doPresent() override;
    void notifyRenderScene(bool begin) override;

    // Binds a GL texture on a unit unless the unit's cache already holds it; leaves the unit active.
    void bindTextureName(uint32_t unit, uint32_t target, uint32_t name);
    void setActiveTextureUnit(uint32_t unit);
    uint32_t getActiveTextureUnit() const { return mActiveUnit; }
    // The GL name to bind for a texture: the diagnostic blank texture replaces textures read from
    // files while the small-texture experiment is on.
    static uint32_t textureNameToBind(const Texture* texture);

private:
    bool delayInit();
    void drawElements(uint32_t mode, uint32_t count, const void* offset, RenderInput* input);
    void drawArrays(uint32_t mode, uint32_t first, uint32_t count);
    void applyDrawDiagnostics();
    void countDraw(uint32_t vertices, uint32_t triangles);
    std::string drawContext() const;

    uint32_t mActiveUnit = 0xFFFFFFFFu;
    uint32_t mDiagnosticCubeMap = 0;
    uint32_t mDiagnosticIndexBuffer = 0;
    uint32_t mNextRenderInputId = 1;
};

} // namespace ZELK
