#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Render/RenderInput.h"
#include "Render/RenderState.h"

namespace ZELK {

class Buffer;
class DepthStencilView;
class FrameBuffer;
class GPUBuffer;
class RenderTargetView;
class Image;
class Shader;
class ShaderProgram;
class Texture;
class Viewport;

// A clear colour and whether colour clearing is enabled for its owner.
struct ClearColour
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    uint8_t enabled = 1;
};

// Start-up configuration handed over by the host.
struct RendererConfig
{
    uint32_t width = 0;
    uint32_t height = 0;
    float halfScale = 1.0f;
};

// The engine's graphics device. Exactly one exists while the engine runs; everything that draws
// creates its GPU objects here, makes states and textures current here and draws through it.
// The base keeps what does not depend on the graphics API: the frame entry points, the state
// descriptions applied last (so a backend can skip redundant changes), the per-unit texture
// binding cache, the main viewport and the renderer mutex.
class Renderer
{
public:
    static constexpr int kTextureUnits = 16;

    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The one renderer, or null.
    static Renderer* getSingletonPtr();

    virtual bool initialize(const RendererConfig& config) = 0;
    virtual void shutdown() = 0;
    virtual void destroyInstance() = 0;
    virtual void checkOpenGLExtensions() = 0;
    virtual void setViewportRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void setViewport(const Viewport* viewport) = 0;
    virtual void setRasterizerState(RasterizerState* state);
    virtual void setDepthStencilState(DepthStencilState* state);
    virtual void setBlendState(BlendState* state);
    virtual void setTexture(uint32_t unit, Texture* texture) = 0;
    virtual bool isInitialized() const { return mInitialized != 0; }
    virtual bool getStateFlag() const { return mStateFlag != 0; }
    virtual uint32_t getBackendValue() const = 0;
    virtual void* findObject(uint32_t id) const;
    virtual uint32_t getLastError() { return 0xFFFFFFFFu; }
    virtual void enableDepthBias(float factor, float units) = 0;
    virtual void disableDepthBias() = 0;
    virtual void setScissor(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void disableScissor() = 0;
    virtual bool render(RenderInput* input, uint32_t indexCount, uint32_t indexOffset, bool draw,
                        bool useSecondIndices) = 0;
    virtual void renderIndexed(RenderInput* input, const uint16_t* indices, uint32_t indexCount) = 0;
    virtual void render(RenderInput* input, bool draw, bool useSecondIndices) = 0;
    // Matrices are 16 floats applied to row vectors, translation in the fourth row. Screen depth is
    // in [0, 1]; unproject takes it back to the clip range.
    virtual void project(float out[3], const float worldPos[3], const float viewProj[16],
                         const Viewport* viewport);
    virtual void unproject(float out[3], const float screenPos[3], const float viewProj[16],
                           const Viewport* viewport);
    virtual void getDepthRange(float out[2]) const = 0;
    virtual void convertOrthoProjection(float out[16], const float in[16], float nearPlane,
                                        float farPlane) const = 0;
    virtual void convertPerspectiveProjection(float out[16], const float in[16]) const = 0;
    virtual GPUBuffer* createInstanceBuffers(uint32_t usage, const Buffer& data) = 0;
    virtual GPUBuffer* createBuffer(uint32_t kind, uint32_t usage, const Buffer& data) = 0;
    virtual GPUBuffer* createInstanceBuffer(uint32_t usage, uint32_t size) = 0;
    virtual GPUBuffer* createVertexBuffer(uint32_t usage, const Buffer& data) = 0;
    virtual GPUBuffer* createIndexBuffer(uint32_t usage, const Buffer& data) = 0;
    virtual GPUBuffer* createUniformBuffer(uint32_t usage, const Buffer& data) = 0;
    virtual Texture* createTexture2D(uint16_t format, uint32_t usage, uint32_t width, uint32_t height,
                                     uint32_t mipmaps, const Buffer& data) = 0;
    virtual Texture* createTextureFromImage(const Image& image, uint32_t usage);
    virtual ShaderProgram* createShaderProgram(uint32_t id, const std::string& name) = 0;
    virtual Shader* createShader(uint32_t type, const std::string& auxName, const std::string& fileName,
                                 const char* source, bool tryMode) = 0;
    virtual RenderInput* createRenderInput(const std::vector<RenderInput::VertexElement>& vertexFormat,
                                           ShaderProgram* program) = 0;
    virtual RasterizerState* createRasterizerState(const RasterizerDesc& desc) = 0;
    virtual DepthStencilState* createDepthStencilState(const DepthStencilDesc& desc) = 0;
    virtual BlendState* createBlendState(const BlendDesc& desc) = 0;
    virtual std::shared_ptr<SamplerState> createSamplerState(const SamplerState::SamplerDesc& desc) = 0;
    virtual GPUTimeObject* createGPUTimeObject() = 0;
    virtual FrameBuffer* createFrameBuffer() = 0;
    virtual RenderTargetView* createRenderTargetView(uint16_t format, uint32_t width, uint32_t height) = 0;
    virtual DepthStencilView* createDepthStencilView(uint16_t format, bool asTexture, uint32_t width,
                                                     uint32_t height) = 0;
    // Reads a rectangle of the bound frame buffer as RGBA bytes; `buffer` is resized to fit.
    virtual bool readPixels(int32_t x, int32_t y, uint32_t width, uint32_t height,
                            std::vector<uint8_t>& buffer) = 0;
    virtual uint32_t getCurrentFrameBuffer() = 0;
    virtual void bindFrameBuffer(uint32_t name) = 0;
    virtual void reservedHook() = 0;
    virtual bool isTimerQuerySupported() const = 0;
    // True when the GPU reported a disjoint event (a clock change or reset that spoils the time
    // queries in flight) since the last call; never where the device cannot report one.
    virtual bool isGPUTimerDisjoint() = 0;
    // Clears the bound frame buffer. Depth is cleared to `depthValue`, 1.0 (the far plane of the
    // engine's less-than depth test) unless the caller asks for another value.
    virtual void clear(const ClearColour& clearColor, bool color, bool depth, bool stencil,
                       float depthValue = 1.0f) = 0;
    virtual void resetDefaultStates() = 0;
    virtual bool doPresent() = 0;
    virtual void notifyRenderScene(bool begin) = 0;

    // Runs the shader program manager's per-frame work (the warm-up queue).
    void delayHandleTick();
    // Draws one frame: resets the texture-unit cache, runs the render stages, binds the host's frame
    // buffer again, then deletes the GPU buffers whose release was deferred.
    bool renderScene();

    // Keeps `input` bound across its draws until releaseHeldInput: the part batches draw thousands
    // of items from one input, and binding it again for each costs more than the draw itself. It is
    // bound again only when the program changes or another input was drawn in between.
    void holdRenderInput(RenderInput* input);
    void releaseHeldInput();

    std::mutex& getMutex() { return mMutex; }
    bool isRendering() const { return mIsRendering != 0; }
    void setRendering(bool on) { mIsRendering = on ? 1 : 0; }
    uint32_t getWidth() const { return mWidth; }
    uint32_t getHeight() const { return mHeight; }
    void setSize(uint32_t width, uint32_t height)
    {
        mWidth = width;
        mHeight = height;
    }
    float getHalfScale() const { return mHalfScale; }
    Viewport* getMainViewport() const { return mMainViewport; }
    DepthStencilState* getDefaultDepthStencilState() const { return mDefaultDepthStencilState; }

    // The descriptions applied last, or null before the first change of that kind.
    const RasterizerDesc* getCurrentRasterizerDesc() const { return mCurrentRasterizerDesc.get(); }
    DepthStencilDesc* getCurrentDepthStencilDesc() const { return mCurrentDepthStencilDesc.get(); }
    const BlendDesc* getCurrentBlendDesc() const { return mCurrentBlendDesc.get(); }

    uint32_t getBoundTextureName(uint32_t unit) const
    {
        return unit < kTextureUnits ? mBoundTextures[unit] : 0;
    }

protected:
    void resetTextureUnitCache();
    // Binds the input for a draw unless it is held and still bound for its program; true when the
    // input is held (the draw leaves it bound).
    bool bindForDraw(RenderInput* input, bool useSecondIndices);

    uint8_t mInitialized = 0;
    uint8_t mStateFlag = 0;
    uint8_t mIsRendering = 0;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    float mHalfScale = 1.0f;
    Viewport* mMainViewport = nullptr;
    RasterizerState* mDefaultRasterizerState = nullptr;
    DepthStencilState* mDefaultDepthStencilState = nullptr;
    BlendState* mDefaultBlendState = nullptr;
    std::unique_ptr<RasterizerDesc> mCurrentRasterizerDesc;
    std::unique_ptr<DepthStencilDesc> mCurrentDepthStencilDesc;
    std::unique_ptr<BlendDesc> mCurrentBlendDesc;
    std::map<uint32_t, void*> mObjects;
    uint32_t mBoundTextures[kTextureUnits] = {};
    uint32_t mBoundTargets[kTextureUnits] = {};
    std::mutex mMutex;
    RenderInput* mHeldInput = nullptr;
    // The program the held input was bound for; null until it is bound.
    const ShaderProgram* mHeldProgram = nullptr;
    uint8_t mPendingColorMask = 1;
    uint8_t mColorMaskPending = 1;
};

} // namespace ZELK
