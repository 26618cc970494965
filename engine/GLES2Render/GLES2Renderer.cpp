#include "GLES2Render/GLES2Renderer.h"

#include "Debug/SwitchableProfiler.h"
#include "GLES2Render/GLES2Api.h"
#include "GLES2Render/GLES2FrameBuffer.h"
#include "GLES2Render/GLES2GPUBuffer.h"
#include "GLES2Render/GLES2RenderInput.h"
#include "GLES2Render/GLES2RenderState.h"
#include "GLES2Render/GLES2RenderTarget.h"
#include "GLES2Render/GLES2RenderView.h"
#include "GLES2Render/GLES2Shader.h"
#include "GLES2Render/GLES2ShaderProgram.h"
#include "GLES2Render/GLES2Texture.h"
#include "Log/ErrorReport.h"
#include "Log/Log.h"
#include "Object/Exception.h"
#include "Object/Root.h"
#include "Render/Material.h"
#include "Render/RenderQueue.h"
#include "Render/ShaderProgram.h"
#include "UI/RenderExperimentSwitch.h"
#include "UI/Viewport.h"
#include "Util/Buffer.h"

#include <chrono>
#include <cinttypes>
#include <sstream>
#include <thread>

namespace ZELK {

bool graphicsApiDisabled = false;

bool hasObjectLabel()
{
    return !graphicsApiDisabled && (GLEW_VERSION_4_3 || GLEW_KHR_debug) && glObjectLabel != nullptr;
}

namespace {
GLStateCache* g_stateCache = nullptr;
bool g_reportVertexNull = true;
bool g_reportDrawCallError = true;

RenderSettings* statistics()
{
    Root* root = Root::getSingletonPtr();
    return root && root->render.enableStatistics ? &root->render : nullptr;
}

GLenum topologyMode(uint32_t topology)
{
    switch (topology) {
    case PT_POINT_LIST:
        return GL_POINTS;
    case PT_LINE_LIST:
        return GL_LINES;
    case PT_LINE_STRIP:
        return GL_LINE_STRIP;
    case PT_TRIANGLE_STRIP:
        return GL_TRIANGLE_STRIP;
    case PT_TRIANGLE_FAN:
        return GL_TRIANGLE_FAN;
    case PT_LINE_LOOP:
        return GL_LINE_LOOP;
    default:
        return GL_TRIANGLES;
    }
}

// Runs a factory; an engine exception from the constructor becomes an ERROR line and null.
template <typename T, typename Make> T* guarded(const char* function, Make make)
{
    try {
        return make();
    } catch (const Exception& e) {
        Log::capture(__FILE__, __LINE__, function, LogLevel::Error, "%s", e.getMessage().c_str());
        return nullptr;
    }
}

// The diagnostic index buffer holds the largest count a redirected draw may ask for.
constexpr uint32_t kDiagnosticIndexCount = 40960;
} // namespace

// ---------------------------------------------------------------------------------------------
GLStateCache::GLStateCache()
{
    g_stateCache = this;
}

GLStateCache::~GLStateCache()
{
    if (g_stateCache == this)
        g_stateCache = nullptr;
}

GLStateCache* GLStateCache::instance()
{
    return g_stateCache;
}

void GLStateCache::setClearColor(float r, float g, float b, float a)
{
    if (r != mClearColor[0] || g != mClearColor[1] || b != mClearColor[2] || a != mClearColor[3]) {
        mClearColor[0] = r, mClearColor[1] = g, mClearColor[2] = b, mClearColor[3] = a;
        ZELK_GL(glClearColor(r, g, b, a));
    }
}

void GLStateCache::setClearDepth(float depth)
{
    if (depth != mClearDepth) {
        mClearDepth = depth;
        ZELK_GL(glClearDepthf(depth));
    }
}

void GLStateCache::setClearStencil(int32_t stencil)
{
    if (stencil != mClearStencil) {
        mClearStencil = stencil;
        ZELK_GL(glClearStencil(stencil));
    }
}

void GLStateCache::setDepthMask(uint8_t on)
{
    if (on != mDepthWrite) {
        mDepthWrite = on;
        ZELK_GL(glDepthMask(on ? GL_TRUE : GL_FALSE));
    }
}

void GLStateCache::setStencilMask(uint32_t mask)
{
    if (mask != mStencilWriteMask) {
        mStencilWriteMask = mask;
        ZELK_GL(glStencilMask(mask));
    }
}

// ---------------------------------------------------------------------------------------------
GLES2Renderer::GLES2Renderer() = default;

GLES2Renderer::~GLES2Renderer()
{
    shutdown();
}

GLES2Renderer* GLES2Renderer::getGLSingletonPtr()
{
    return static_cast<GLES2Renderer*>(Renderer::getSingletonPtr());
}

bool GLES2Renderer::initialize(const RendererConfig& config)
{
    mHalfScale = config.halfScale;
    if (!graphicsApiDisabled) {
        glewExperimental = GL_TRUE;
        const GLenum status = glewInit();
        if (status != GLEW_OK) {
            ZELK_LOG_ERROR("glewInit failed: %s", reinterpret_cast<const char*>(glewGetErrorString(status)));
            return false;
        }
        // GLEW may leave an error of its own probing behind.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    checkOpenGLExtensions();
    return delayInit();
}

bool GLES2Renderer::delayInit()
{
    delete g_stateCache;
    new GLStateCache();
    try {
        TextureManager::install(new GLES2TextureManager());
        GLES2ShaderProgramManager::create();
    } catch (const Exception& e) {
        ZELK_LOG_ERROR("%s", e.getMessage().c_str());
        return false;
    }
    GLES2RenderTargetManager* targets = new GLES2RenderTargetManager();
    RenderTargetManager::install(targets);
    if (!targets->initialize()) {
        ZELK_LOG_ERROR("GLES2RenderTargetManager::initialize Falied !");
        return false;
    }
    mInitialized = 1;
    delete mDefaultRasterizerState;
    delete mDefaultDepthStencilState;
    delete mDefaultBlendState;
    mDefaultRasterizerState = createRasterizerState(RasterizerDesc());
    mDefaultDepthStencilState = createDepthStencilState(DepthStencilDesc());
    mDefaultBlendState = createBlendState(BlendDesc());
    setRasterizerState(mDefaultRasterizerState);
    setDepthStencilState(mDefaultDepthStencilState);
    setBlendState(mDefaultBlendState);
    delete mMainViewport;
    mMainViewport = new Viewport(0, 0, mWidth, mHeight);
    return true;
}

void GLES2Renderer::shutdown()
{
    delete mDefaultRasterizerState;
    delete mDefaultDepthStencilState;
    delete mDefaultBlendState;
    mDefaultRasterizerState = nullptr;
    mDefaultDepthStencilState = nullptr;
    mDefaultBlendState = nullptr;
    delete mMainViewport;
    mMainViewport = nullptr;
    // The material made current last may hold textures and programs that go away below.
    Material::clearCurrent();
    RenderTargetManager::destroy();
    TextureManager::destroy();
    GLES2ShaderProgramManager::destroy();
    if (mDiagnosticCubeMap)
        ZELK_GL(glDeleteTextures(1, &mDiagnosticCubeMap));
    if (mDiagnosticIndexBuffer)
        ZELK_GL(glDeleteBuffers(1, &mDiagnosticIndexBuffer));
    mDiagnosticCubeMap = mDiagnosticIndexBuffer = 0;
    delete g_stateCache;
    mInitialized = 0;
}

void GLES2Renderer::destroyInstance()
{
    if (Singleton<GLES2Renderer>::Instance() == this)
        Singleton<GLES2Renderer>::destroy();
}

void GLES2Renderer::checkOpenGLExtensions()
{
    std::string text = " ";
    GLint count = 0;
    ZELK_GL(glGetIntegerv(GL_NUM_EXTENSIONS, &count));
    for (GLint i = 0; i < count; ++i) {
        const GLubyte* name = nullptr;
        ZELK_GL(name = glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (name) {
            text += reinterpret_cast<const char*>(name);
            text += ' ';
        }
    }
    Root* root = Root::getSingletonPtr();
    if (root)
        root->render.caps.parseExtensions(text);
    std::istringstream names(text);
    for (std::string name; names >> name;)
        ZELK_LOG_DEBUG("Support extension: %s", name.c_str());
    if (root) {
        for (bool* flag : {&root->render.caps.depth24, &root->render.caps.depth32}) {
            if (*flag)
                continue;
            GLuint rb = 0;
            ZELK_GL(glGenRenderbuffers(1, &rb));
            ZELK_GL(glBindRenderbuffer(GL_RENDERBUFFER, rb));
            ZELK_GL(while (glGetError() != GL_NO_ERROR){});
            *flag = true;
            ZELK_GL(glBindRenderbuffer(GL_RENDERBUFFER, 0));
            ZELK_GL(glDeleteRenderbuffers(1, &rb));
        }
    }
    const GLenum ids[] = {GL_VERSION, GL_VENDOR, GL_RENDERER, GL_SHADING_LANGUAGE_VERSION};
    for (int i = 0; i < 4; ++i) {
        const GLubyte* value = nullptr;
        ZELK_GL(value = glGetString(ids[i]));
        const std::string entry = " " + std::string(value ? reinterpret_cast<const char*>(value) : "") + " ";
        ZELK_LOG_DEBUG("%s", entry.c_str());
        if (!root)
            continue;
        DeviceCapabilities& caps = root->render.caps;
        std::string* fields[] = {&caps.version, &caps.vendor, &caps.renderer, &caps.shadingLanguageVersion};
        *fields[i] = entry;
    }
}

void GLES2Renderer::setViewportRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    ZELK_GL(glViewport(x, y, width, height));
}

void GLES2Renderer::setViewport(const Viewport* viewport)
{
    if (viewport)
        ZELK_GL(glViewport(GLint(viewport->getLeft()), GLint(viewport->getTop()),
                           GLsizei(viewport->getWidth()), GLsizei(viewport->getHeight())));
}

void GLES2Renderer::setActiveTextureUnit(uint32_t unit)
{
    if (unit != mActiveUnit) {
        mActiveUnit = unit;
        ZELK_GL(glActiveTexture(GL_TEXTURE0 + unit));
    }
}

void GLES2Renderer::bindTextureName(uint32_t unit, uint32_t target, uint32_t name)
{
    if (unit >= uint32_t(kTextureUnits))
        return;
    if (mBoundTextures[unit] == name && mBoundTargets[unit] == target && name != 0)
        return;
    mBoundTextures[unit] = name;
    mBoundTargets[unit] = target;
    setActiveTextureUnit(unit);
    ZELK_GL(glBindTexture(target, name));
}

uint32_t GLES2Renderer::textureNameToBind(const Texture* texture)
{
    if (RenderExperimentSwitch::instance().useSmallTexture && !texture->getResolvedFileName().empty()) {
        if (TextureManager* manager = TextureManager::Instance())
            if (Texture* blank = static_cast<Texture*>(manager->getByName("blank.png")))
                return blank->getHandle();
    }
    return texture->getHandle();
}

void GLES2Renderer::setTexture(uint32_t unit, Texture* texture)
{
    if (unit >= uint32_t(kTextureUnits))
        return;
    if (texture) {
        const uint32_t name = textureNameToBind(texture);
        if (name == mBoundTextures[unit])
            return;
        bindTextureName(unit, GLES2Texture::targetOf(texture->getTextureType()), name);
        return;
    }
    if (mBoundTextures[unit] == 0)
        return;
    const uint32_t target = mBoundTargets[unit];
    mBoundTextures[unit] = 0;
    mBoundTargets[unit] = 0;
    setActiveTextureUnit(unit);
    ZELK_GL(glBindTexture(target, 0));
}

uint32_t GLES2Renderer::getLastError()
{
    GLenum error = GL_NO_ERROR;
    ZELK_GL(error = glGetError());
    switch (error) {
    case GL_INVALID_ENUM:
        return 1;
    case GL_INVALID_VALUE:
        return 2;
    case GL_INVALID_OPERATION:
        return 3;
    case GL_OUT_OF_MEMORY:
        return 6;
    default:
        return 0;
    }
}

void GLES2Renderer::enableDepthBias(float factor, float units)
{
    ZELK_GL(glEnable(GL_POLYGON_OFFSET_FILL));
    ZELK_GL(glPolygonOffset(factor, units));
}

void GLES2Renderer::disableDepthBias()
{
    ZELK_GL(glDisable(GL_POLYGON_OFFSET_FILL));
}

void GLES2Renderer::setScissor(int32_t x, int32_t y, int32_t width, int32_t height)
{
    ZELK_GL(glEnable(GL_SCISSOR_TEST));
    Root* root = Root::getSingletonPtr();
    int32_t glY;
    if (root && root->render.fixedAspectWindow)
        glY = int32_t(root->render.windowHeight) - y - height;
    else
        glY = mMainViewport ? int32_t(mMainViewport->getTop() + mMainViewport->getHeight()) - y - height
                            : int32_t(mHeight) - y - height;
    ZELK_GL(glScissor(x, glY, width, height));
}

void GLES2Renderer::disableScissor()
{
    ZELK_GL(glDisable(GL_SCISSOR_TEST));
}

std::string GLES2Renderer::drawContext() const
{
    const RenderQueue* queue = RenderQueue::getCurrent();
    const Material* material = Material::getCurrent();
    const ShaderProgram* program = ShaderProgram::getCurrent();
    return "queue:" + (queue ? queue->getName() : std::string("N/A")) +
           ",mat:" + (material ? material->getName() : std::string("N/A")) +
           ",shader:" + (program ? program->getName() : std::string("N/A"));
}

void GLES2Renderer::countDraw(uint32_t vertices, uint32_t triangles)
{
    if (RenderSettings* s = statistics()) {
        ++s->drawCalls;
        s->vertices += int32_t(vertices);
        s->triangles += int32_t(triangles);
    }
}

void GLES2Renderer::applyDrawDiagnostics()
{
    RenderExperimentSwitch& sw = RenderExperimentSwitch::instance();
    if (sw.useSmallViewport)
        ZELK_GL(glViewport(0, 0, 2, 2));
    if (sw.useSmallTexture) {
        if (!mDiagnosticCubeMap) {
            static const GLubyte face[4] = {0, 255, 255, 0};
            ZELK_GL(glGenTextures(1, &mDiagnosticCubeMap));
            ZELK_GL(glBindTexture(GL_TEXTURE_CUBE_MAP, mDiagnosticCubeMap));
            ZELK_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
            for (GLenum f = 0; f < 6; ++f)
                ZELK_GL(glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_LUMINANCE, 2, 2, 0,
                                     GL_LUMINANCE, GL_UNSIGNED_BYTE, face));
        }
        for (uint32_t unit = 0; unit < 4; ++unit)
            bindTextureName(unit, GL_TEXTURE_CUBE_MAP, mDiagnosticCubeMap);
    }
    if (sw.colorBlendDisabled)
        ZELK_GL(glDisable(GL_BLEND));
    if (sw.zTestDisabled)
        ZELK_GL(glDisable(GL_DEPTH_TEST));
    if (sw.zWriteDisabled && g_stateCache)
        g_stateCache->setDepthMask(0);
}

void GLES2Renderer::drawElements(uint32_t mode, uint32_t count, const void* offset, RenderInput* input)
{
    RenderExperimentSwitch& sw = RenderExperimentSwitch::instance();
    if (sw.drawCallDisabled)
        return;
    applyDrawDiagnostics();
    if (sw.useSmallVBO && mode == GL_TRIANGLES && count <= kDiagnosticIndexCount) {
        if (!mDiagnosticIndexBuffer) {
            // Indices 0, 1, 2, 0, 1, 2 ...: every draw reads only its first three vertices.
            std::vector<uint16_t> indices(kDiagnosticIndexCount);
            for (uint32_t i = 0; i < kDiagnosticIndexCount; ++i)
                indices[i] = uint16_t(i % 3);
            ZELK_GL(glGenBuffers(1, &mDiagnosticIndexBuffer));
            ZELK_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mDiagnosticIndexBuffer));
            ZELK_GL(
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 2, indices.data(), GL_STATIC_DRAW));
        } else {
            ZELK_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mDiagnosticIndexBuffer));
        }
        offset = nullptr;
    }
    if (input && input->instancing && input->instanceCount) {
        input->bindInstance();
        ZELK_GL(glDrawElementsInstanced(mode, GLsizei(count), GL_UNSIGNED_SHORT, offset,
                                        GLsizei(input->instanceCount)));
        input->unbindInstance();
        return;
    }
    if (sw.minimumGeometry && count > 60)
        count = count / 60 * 6;
    ZELK_GL(glDrawElements(mode, GLsizei(count), GL_UNSIGNED_SHORT, offset));
}

void GLES2Renderer::drawArrays(uint32_t mode, uint32_t first, uint32_t count)
{
    RenderExperimentSwitch& sw = RenderExperimentSwitch::instance();
    if (sw.drawCallDisabled)
        return;
    applyDrawDiagnostics();
    ZELK_GL(glDrawArrays(mode, GLint(first), GLsizei(sw.minimumGeometry ? 6 : count)));
}

void GLES2Renderer::render(RenderInput* input, bool draw, bool useSecondIndices)
{
    if (!input->vertexBuffer) {
        if (g_reportVertexNull) {
            g_reportVertexNull = false;
            const std::string text = "[VertexNull]" + drawContext();
            reportErrorWithFile(Log::getLogFilePath().c_str(), "%s", text.c_str());
            ZELK_LOG_ERROR("%s", text.c_str());
            std::this_thread::sleep_for(std::chrono::seconds(2));
        }
        return;
    }
    input->referenceProgram = ShaderProgram::getCurrent();
    // Without a program nothing is bound (the input logs it): the draw is skipped.
    const bool held = bindForDraw(input, useSecondIndices);
    if (!input->referenceProgram)
        return;
    const GLenum mode = useSecondIndices ? GL_LINES : topologyMode(input->topology);
    GPUBuffer* indices = useSecondIndices ? input->secondIndexBuffer : input->indexBuffer;
    const uint32_t vertexCount =
        input->vertexCount ? input->vertexCount
                           : (input->vertexStride ? input->vertexBuffer->getSize() / input->vertexStride : 0);
    if (indices) {
        const uint32_t ownCount = useSecondIndices ? input->secondIndexCount : input->indexCount;
        const uint32_t indexCount = ownCount ? ownCount : indices->getSize() / 2;
        const uint64_t byteOffset = uint64_t(input->firstIndex) * 2;
        if (draw) {
            if (indexCount == 0 || vertexCount == 0 ||
                indices->getSize() < byteOffset + uint64_t(indexCount) * 2) {
                if (g_reportDrawCallError) {
                    g_reportDrawCallError = false;
                    char numbers[256];
                    std::snprintf(numbers, sizeof numbers,
                                  ",idxCount:%u,idxOffset:%" PRId64
                                  ",idxSize:%u,vertSize:%u,vertCount:%u,vertStride:%u",
                                  indexCount, int64_t(byteOffset), indices->getSize(),
                                  input->vertexBuffer->getSize(), vertexCount, input->vertexStride);
                    const std::string text = "[DrawCallError]" + drawContext() + numbers;
                    reportErrorWithFile(Log::getLogFilePath().c_str(), "%s", text.c_str());
                    ZELK_LOG_ERROR("%s", text.c_str());
                    std::this_thread::sleep_for(std::chrono::seconds(2));
                }
                return;
            }
            drawElements(mode, indexCount, reinterpret_cast<const void*>(uintptr_t(byteOffset)), input);
            const uint32_t statVertices =
                input->vertexCount ? input->vertexCount - input->statVertexOffset : vertexCount;
            const uint32_t statIndices = ownCount ? ownCount - input->statIndexOffset : indexCount;
            countDraw(statVertices, statIndices / 3);
        }
    } else if (draw) {
        if (input->instancing && input->instanceCount) {
            input->bindInstance();
            ZELK_GL(glDrawArraysInstanced(mode, GLint(input->firstVertex), GLsizei(vertexCount),
                                          GLsizei(input->instanceCount)));
            input->unbindInstance();
        } else {
            drawArrays(mode, input->firstVertex, vertexCount);
        }
        countDraw(vertexCount, vertexCount / 3);
    }
    if (!held)
        input->unbind();
}

bool GLES2Renderer::render(RenderInput* input, uint32_t indexCount, uint32_t indexOffset, bool draw,
                           bool useSecondIndices)
{
    if (!input->vertexBuffer) {
        ZELK_LOG_ERROR(" getVertexBuffer is null !!!");
        return false;
    }
    input->referenceProgram = ShaderProgram::getCurrent();
    const bool held = bindForDraw(input, useSecondIndices);
    if (!input->referenceProgram)
        return false;
    const GLenum mode = useSecondIndices ? GL_LINES : topologyMode(input->topology);
    GPUBuffer* indices = useSecondIndices ? input->secondIndexBuffer : input->indexBuffer;
    const uint32_t vertexCount =
        input->vertexCount ? input->vertexCount
                           : (input->vertexStride ? input->vertexBuffer->getSize() / input->vertexStride : 0);
    if (draw) {
        if (indices) {
            const uint32_t ownCount = useSecondIndices ? input->secondIndexCount : input->indexCount;
            const uint32_t count = ownCount ? indexCount : indices->getSize() / 2;
            drawElements(mode, count, reinterpret_cast<const void*>(uintptr_t(indexOffset)), input);
            countDraw(vertexCount, count / 3);
        } else {
            drawArrays(mode, input->firstVertex, vertexCount);
            countDraw(vertexCount, vertexCount / 3);
        }
    }
    return held || input->unbind();
}

void GLES2Renderer::renderIndexed(RenderInput* input, const uint16_t* indices, uint32_t indexCount)
{
    drawElements(topologyMode(input->topology), indexCount, indices, nullptr);
    countDraw(0, indexCount / 3);
}

void GLES2Renderer::getDepthRange(float out[2]) const
{
    out[0] = -1.0f;
    out[1] = 1.0f;
}

void GLES2Renderer::convertOrthoProjection(float out[16], const float in[16], float nearPlane,
                                           float farPlane) const
{
    for (int i = 0; i < 16; ++i)
        out[i] = in[i];
    out[10] = in[10] * 2.0f;
    out[14] = (nearPlane + farPlane) / (nearPlane - farPlane);
}

void GLES2Renderer::convertPerspectiveProjection(float out[16], const float in[16]) const
{
    for (int i = 0; i < 16; ++i)
        out[i] = in[i];
    out[10] = in[10] * 2.0f + 1.0f;
    out[14] = in[14] * 2.0f;
}

GPUBuffer* GLES2Renderer::createInstanceBuffers(uint32_t usage, const Buffer& data)
{
    return guarded<GPUBuffer>("ZELK::GLES2Renderer::createInstanceBuffers",
                              [&] { return new GLES2GPUBuffer(GPUBuffer::GBT_VERTEX, usage, data); });
}

GPUBuffer* GLES2Renderer::createBuffer(uint32_t kind, uint32_t usage, const Buffer& data)
{
    return guarded<GPUBuffer>("ZELK::GLES2Renderer::createBuffer",
                              [&] { return new GLES2GPUBuffer(kind, usage, data); });
}

GPUBuffer* GLES2Renderer::createInstanceBuffer(uint32_t usage, uint32_t size)
{
    return guarded<GPUBuffer>("ZELK::GLES2Renderer::createInstanceBuffer",
                              [&] { return new GLES2GPUBuffer(GPUBuffer::GBT_VERTEX, usage, size); });
}

GPUBuffer* GLES2Renderer::createVertexBuffer(uint32_t usage, const Buffer& data)
{
    return createBuffer(GPUBuffer::GBT_VERTEX, usage, data);
}

GPUBuffer* GLES2Renderer::createIndexBuffer(uint32_t usage, const Buffer& data)
{
    return createBuffer(GPUBuffer::GBT_INDEX, usage, data);
}

GPUBuffer* GLES2Renderer::createUniformBuffer(uint32_t usage, const Buffer& data)
{
    return createBuffer(GPUBuffer::GBT_UNIFORM, usage, data);
}

Texture* GLES2Renderer::createTexture2D(uint16_t format, uint32_t usage, uint32_t width, uint32_t height,
                                        uint32_t mipmaps, const Buffer& data)
{
    return guarded<Texture>("ZELK::GLES2Renderer::createTexture2D", [&] {
        return new GLES2Texture("", Texture::TEX_TYPE_2D, format, usage, width, height, 1, mipmaps,
                                data.getData(), data.getSize());
    });
}

ShaderProgram* GLES2Renderer::createShaderProgram(uint32_t id, const std::string& name)
{
    return guarded<ShaderProgram>("ZELK::GLES2Renderer::createShaderProgram",
                                  [&] { return new GLES2ShaderProgram(id, name); });
}

Shader* GLES2Renderer::createShader(uint32_t type, const std::string& auxName, const std::string& fileName,
                                    const char* source, bool tryMode)
{
    return guarded<Shader>("ZELK::GLES2Renderer::createShader",
                           [&] { return new GLES2Shader(type, auxName, fileName, source, tryMode); });
}

RenderInput* GLES2Renderer::createRenderInput(const std::vector<RenderInput::VertexElement>& vertexFormat,
                                              ShaderProgram* program)
{
    RenderInput* input = guarded<RenderInput>("ZELK::GLES2Renderer::createRenderInput",
                                              [&] { return new GLES2RenderInput(vertexFormat); });
    if (input) {
        input->id = mNextRenderInputId++;
        input->referenceProgram = program;
    }
    return input;
}

RasterizerState* GLES2Renderer::createRasterizerState(const RasterizerDesc& desc)
{
    return guarded<RasterizerState>("ZELK::GLES2Renderer::createRasterizerState",
                                    [&] { return new GLES2RasterizerState(desc); });
}

DepthStencilState* GLES2Renderer::createDepthStencilState(const DepthStencilDesc& desc)
{
    return guarded<DepthStencilState>("ZELK::GLES2Renderer::createDepthStencilState",
                                      [&] { return new GLES2DepthStencilState(desc); });
}

BlendState* GLES2Renderer::createBlendState(const BlendDesc& desc)
{
    return guarded<BlendState>("ZELK::GLES2Renderer::createBlendState",
                               [&] { return new GLES2BlendState(desc); });
}

std::shared_ptr<SamplerState> GLES2Renderer::createSamplerState(const SamplerState::SamplerDesc& desc)
{
    try {
        return std::make_shared<GLES2SamplerState>(desc);
    } catch (const Exception& e) {
        ZELK_LOG_ERROR("%s", e.getMessage().c_str());
        return nullptr;
    }
}

GPUTimeObject* GLES2Renderer::createGPUTimeObject()
{
    return new GLES2GPUTimeObject();
}

FrameBuffer* GLES2Renderer::createFrameBuffer()
{
    return guarded<FrameBuffer>("ZELK::GLES2Renderer::createFrameBuffer",
                                [] { return new GLES2FrameBuffer(); });
}

RenderTargetView* GLES2Renderer::createRenderTargetView(uint16_t format, uint32_t width, uint32_t height)
{
    return guarded<RenderTargetView>("ZELK::GLES2Renderer::createRenderTargetView",
                                     [&] { return new GLES2RenderTargetView(format, width, height); });
}

DepthStencilView* GLES2Renderer::createDepthStencilView(uint16_t format, bool asTexture, uint32_t width,
                                                        uint32_t height)
{
    return guarded<DepthStencilView>("ZELK::GLES2Renderer::createDepthStencilView", [&] {
        return new GLES2DepthStencilView(format, asTexture, width, height);
    });
}

bool GLES2Renderer::readPixels(int32_t x, int32_t y, uint32_t width, uint32_t height,
                               std::vector<uint8_t>& buffer)
{
    const size_t size = PixelUtil::getMemorySize(width, height, 1, PF_RGBA8_UINT);
    if (buffer.size() != size)
        buffer.resize(size);
    if (graphicsApiDisabled)
        return true;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
    return glGetError() == GL_NO_ERROR;
}

uint32_t GLES2Renderer::getCurrentFrameBuffer()
{
    GLint bound = 0;
    ZELK_GL(glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound));
    return uint32_t(bound);
}

void GLES2Renderer::bindFrameBuffer(uint32_t name)
{
    ZELK_GL(glBindFramebuffer(GL_FRAMEBUFFER, name));
}

bool GLES2Renderer::isTimerQuerySupported() const
{
    Root* root = Root::getSingletonPtr();
    return root && root->render.caps.disjointTimerQuery;
}

bool GLES2Renderer::isGPUTimerDisjoint()
{
    // Only the ES extension reports disjoint events (reading the flag clears it); desktop timer
    // queries have no such event to report.
    if (graphicsApiDisabled || !isTimerQuerySupported())
        return false;
    GLint disjoint = 0;
    ZELK_GL(glGetIntegerv(GL_GPU_DISJOINT_EXT, &disjoint));
    return disjoint != 0;
}

void GLES2Renderer::resetDefaultStates()
{
    if (mDefaultRasterizerState)
        mDefaultRasterizerState->apply();
    if (mDefaultDepthStencilState)
        mDefaultDepthStencilState->apply();
    if (mDefaultBlendState)
        mDefaultBlendState->apply();
    if (mColorMaskPending) {
        mColorMaskPending = 0;
        const GLboolean v = mPendingColorMask ? GL_TRUE : GL_FALSE;
        ZELK_GL(glColorMask(v, v, v, v));
    }
}

void GLES2Renderer::clear(const ClearColour& clearColor, bool color, bool depth, bool stencil,
                          float depthValue)
{
    resetDefaultStates();
    GLbitfield bits = 0;
    if (color && clearColor.enabled) {
        if (g_stateCache)
            g_stateCache->setClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth && mCurrentDepthStencilDesc) {
        if (g_stateCache) {
            // glClear honours the depth write mask: depth writes must be on for the clear to
            // reach the buffer. The cache records it, so the next depth state restores its own.
            g_stateCache->setDepthMask(1);
            g_stateCache->setClearDepth(depthValue);
        }
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (stencil) {
        if (g_stateCache)
            g_stateCache->setClearStencil(0);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    ZELK_GL(glClear(bits));
}

bool GLES2Renderer::doPresent()
{
    // The host swaps buffers; the scope marks where the engine's part of the frame ends.
    SwitchableProfiler scope(__FILE__, __LINE__, SwitchableProfiler::function,
                             "ZELK::GLES2Renderer::doPresent");
    return true;
}

void GLES2Renderer::notifyRenderScene(bool begin)
{
    if (!begin)
        GLES2RenderInput::resetVertexAttribCache();
}

} // namespace ZELK
