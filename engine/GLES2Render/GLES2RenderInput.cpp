#include "GLES2Render/GLES2RenderInput.h"

#include "GLES2Render/GLES2Api.h"
#include "GLES2Render/GLES2GPUBuffer.h"
#include "GLES2Render/GLES2PixelFormat.h"
#include "Image/PixelFormat.h"
#include "Log/Log.h"
#include "Object/Exception.h"
#include "Render/Renderer.h"
#include "Render/ShaderProgram.h"

#include <unordered_map>

namespace ZELK {

namespace {

struct LayoutHash
{
    size_t operator()(const std::vector<RenderInput::VertexElement>& elements) const
    {
        uint64_t seed = elements.size();
        for (const auto& e : elements) {
            const uint32_t v = uint32_t(e.semantic) | uint32_t(e.format) << 16;
            seed ^= uint64_t(uint32_t(v + 0x9E3779B9u)) + (seed << 6) + (seed >> 2);
        }
        return size_t(seed);
    }
};

using DeclarationCache = std::unordered_map<std::vector<RenderInput::VertexElement>,
                                            GLES2RenderInput::VertexElementListInfo, LayoutHash>;

DeclarationCache& declarationCache()
{
    static DeclarationCache cache;
    return cache;
}

// The layout and program bound last, with the attribute location of each declaration.
struct BoundAttributes
{
    const GLES2RenderInput::VertexElementListInfo* declarations = nullptr;
    const ShaderProgram* program = nullptr;
    std::vector<int32_t> locations;
};

BoundAttributes g_bound;
uint64_t g_locationLookups = 0;

void disableCachedLocations()
{
    for (int32_t location : g_bound.locations)
        if (location >= 0)
            ZELK_GL(glDisableVertexAttribArray(GLuint(location)));
}

bool g_timerProbed = false;
bool g_timerAvailable = false;

} // namespace

const char* GLES2RenderInput::attributeName(uint16_t semantic)
{
    static const char* const names[] = {"inPosition",  "inNormal",       "inColor",        "inColor1",
                                        "inTexCoord",  "inTexCoord1",    "inTexCoord2",    "inTexCoord3",
                                        "inTexCoord4", "inBlendIndices", "inBlendWeights", "inTangent",
                                        "inBinormal",  "inEtc",          "inTexIndex",     "inBrightness"};
    return semantic < 16 ? names[semantic] : "";
}

uint64_t GLES2RenderInput::locationLookups()
{
    return g_locationLookups;
}

GLES2RenderInput::GLES2RenderInput(const std::vector<VertexElement>& elements)
{
    if (elements.empty())
        ZELK_EXCEPT("Vertex elements size error, create GLES2RenderInput failed.");
    auto inserted = declarationCache().try_emplace(elements);
    VertexElementListInfo& info = inserted.first->second;
    if (inserted.second) {
        info.declarations.reserve(elements.size());
        uint32_t offset = 0;
        for (const VertexElement& e : elements) {
            VertexDeclaration d;
            d.attributeName = attributeName(e.semantic);
            d.glType = GLES2PixelUtil::getGLAttributeType(e.format);
            d.componentCount = uint8_t(PixelUtil::getComponentCount(e.format));
            d.normalized = PixelUtil::isNormalized(e.format) ? 1 : 0;
            d.offset = offset;
            info.declarations.push_back(d);
            offset += PixelUtil::getNumElemBytes(e.format);
        }
        info.stride = offset;
    }
    mDeclarations = &info;
    vertexStride = info.stride;
}

void GLES2RenderInput::bind(bool useSecondIndices)
{
    if (!referenceProgram) {
        ZELK_LOG_ERROR("Reference Shader is not set for the RenderInput");
        return;
    }
    if (!vertexBuffer)
        return;
    ZELK_GL(glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLES2GPUBuffer*>(vertexBuffer)->getGLName()));
    if (g_bound.declarations != mDeclarations || g_bound.program != referenceProgram) {
        disableCachedLocations();
        g_bound.declarations = mDeclarations;
        g_bound.program = referenceProgram;
        g_bound.locations.resize(mDeclarations->declarations.size());
        for (size_t i = 0; i < mDeclarations->declarations.size(); ++i) {
            const int32_t location =
                referenceProgram->getAttribLocation(mDeclarations->declarations[i].attributeName);
            ++g_locationLookups;
            g_bound.locations[i] = location;
            if (location >= 0 && uint64_t(location) > mHighestLocation)
                mHighestLocation = uint64_t(location);
        }
    }
    for (size_t i = 0; i < mDeclarations->declarations.size(); ++i) {
        const int32_t location = g_bound.locations[i];
        if (location < 0)
            continue;
        const VertexDeclaration& d = mDeclarations->declarations[i];
        ZELK_GL(glEnableVertexAttribArray(GLuint(location)));
        ZELK_GL(glVertexAttribPointer(GLuint(location), d.componentCount, d.glType,
                                      d.normalized ? GL_TRUE : GL_FALSE, GLsizei(vertexStride),
                                      reinterpret_cast<const void*>(uintptr_t(d.offset))));
    }
    GPUBuffer* indices = useSecondIndices && secondIndexBuffer ? secondIndexBuffer : indexBuffer;
    if (indices)
        ZELK_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLES2GPUBuffer*>(indices)->getGLName()));
}

bool GLES2RenderInput::unbind()
{
    for (uint64_t location = 0; location <= mHighestLocation; ++location)
        ZELK_GL(glDisableVertexAttribArray(GLuint(location)));
    mHighestLocation = 0;
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!(renderer && renderer->isRendering()) && g_bound.declarations) {
        g_bound.declarations = nullptr;
        g_bound.program = nullptr;
        disableCachedLocations();
        g_bound.locations.clear();
    }
    if (indexBuffer)
        ZELK_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
    ZELK_GL(glBindBuffer(GL_ARRAY_BUFFER, 0));
    return true;
}

void GLES2RenderInput::resetVertexAttribCache()
{
    if (!g_bound.declarations)
        return;
    g_bound.declarations = nullptr;
    g_bound.program = nullptr;
    disableCachedLocations();
    g_bound.locations.clear();
}

void GLES2RenderInput::bindInstance()
{
    const std::shared_ptr<GPUBuffer> buffer = instanceBuffer;
    if (!buffer)
        return;
    ZELK_GL(glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLES2GPUBuffer*>(buffer.get())->getGLName()));
    uint32_t stride = 0;
    for (const InstanceElement& e : instanceElements)
        stride += PixelUtil::getNumElemBytes(e.format);
    uint32_t offset = 0;
    for (const InstanceElement& e : instanceElements) {
        ZELK_GL(glEnableVertexAttribArray(e.location));
        ZELK_GL(glVertexAttribDivisor(e.location, 1));
        ZELK_GL(glVertexAttribPointer(e.location, GLint(PixelUtil::getComponentCount(e.format)),
                                      GLES2PixelUtil::getGLAttributeType(e.format),
                                      e.normalized ? GL_TRUE : GL_FALSE, GLsizei(stride),
                                      reinterpret_cast<const void*>(uintptr_t(offset))));
        offset += PixelUtil::getNumElemBytes(e.format);
    }
}

void GLES2RenderInput::unbindInstance()
{
    for (const InstanceElement& e : instanceElements) {
        ZELK_GL(glVertexAttribDivisor(e.location, 0));
        ZELK_GL(glDisableVertexAttribArray(e.location));
    }
}

// ---------------------------------------------------------------------------------------------
bool GLES2GPUTimeObject::isAvailable()
{
    return g_timerAvailable;
}

GLES2GPUTimeObject::GLES2GPUTimeObject()
{
    if (!g_timerProbed) {
        g_timerProbed = true;
        // Tested by version and extension: elapsed-time queries are core since OpenGL 3.3.
        g_timerAvailable = !graphicsApiDisabled && (GLEW_VERSION_3_3 || GLEW_ARB_timer_query);
        if (g_timerAvailable)
            ZELK_LOG_INFO("has GL_EXT_disjoint_timer_query extention");
        else
            ZELK_LOG_INFO("does not have GL_EXT_disjoint_timer_query extention");
    }
    if (g_timerAvailable)
        ZELK_GL(glGenQueries(1, &mQuery));
}

GLES2GPUTimeObject::~GLES2GPUTimeObject()
{
    if (g_timerAvailable && mQuery)
        ZELK_GL(glDeleteQueries(1, &mQuery));
}

void GLES2GPUTimeObject::begin()
{
    if (g_timerAvailable)
        ZELK_GL(glBeginQuery(GL_TIME_ELAPSED, mQuery));
}

void GLES2GPUTimeObject::end()
{
    if (g_timerAvailable)
        ZELK_GL(glEndQuery(GL_TIME_ELAPSED));
}

bool GLES2GPUTimeObject::isResultAvailable()
{
    if (!g_timerAvailable || graphicsApiDisabled)
        return true;
    GLuint64 available = 0;
    glGetQueryObjectui64v(mQuery, GL_QUERY_RESULT_AVAILABLE, &available);
    return available != 0;
}

uint64_t GLES2GPUTimeObject::getResult()
{
    if (!g_timerAvailable || graphicsApiDisabled)
        return 0;
    GLuint64 result = 0;
    glGetQueryObjectui64v(mQuery, GL_QUERY_RESULT, &result);
    return result;
}

} // namespace ZELK
