#include "GLES2Render/GLES2ShaderProgram.h"

#include "GLES2Render/GLES2Api.h"
#include "GLES2Render/GLES2GPUBuffer.h"
#include "GLES2Render/GLES2Shader.h"
#include "Log/ErrorReport.h"
#include "Log/Log.h"
#include "Object/Exception.h"
#include "Object/Root.h"
#include "Util/WorkerThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace ZELK {

namespace {

// Noted while a link runs, for the report made when the process exits in the middle of one.
std::atomic<bool> g_linkInProgress{false};
std::string g_linkingProgram;
std::once_flag g_exitHandlerOnce;

void exitCallback()
{
    if (!g_linkInProgress)
        return;
    void* probe = std::malloc(256);
    const bool nomem = probe == nullptr;
    std::free(probe);
    reportErrorWithFile(
        Log::getLogFilePath().c_str(),
        "[LinkCrash]%s, nomem:%s, context:%d, get context:%s, get surface:%s, get display:%s, "
        "android:%s",
        g_linkingProgram.c_str(), nomem ? "true" : "false", 0, "true", "true", "true", "false");
    ZELK_LOG_ERROR(
        "[LinkCrash]%s, nomem:%s, context:%d, get context:%s, get surface:%s, get display:%s, android:%s",
        g_linkingProgram.c_str(), nomem ? "true" : "false", 0, "true", "true", "true", "false");
    std::this_thread::sleep_for(std::chrono::seconds(2));
}

ShaderParamType paramTypeOf(GLenum type)
{
    switch (type) {
    case GL_INT:
        return SPT_INT;
    case GL_FLOAT:
        return SPT_FLOAT;
    case GL_FLOAT_VEC2:
        return SPT_VEC2;
    case GL_FLOAT_VEC3:
        return SPT_VEC3;
    case GL_FLOAT_VEC4:
        return SPT_VEC4;
    case GL_FLOAT_MAT4:
        return SPT_MAT4;
    case GL_SAMPLER_2D:
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_ARRAY_SHADOW:
        return SPT_SAMPLER;
    default:
        return SPT_UNKNOWN;
    }
}

// Struct members keep their GL name; array uniforms drop their "[0]".
std::string uniformName(const char* glName)
{
    std::string name = glName;
    if (name.find('.') != std::string::npos)
        return name;
    for (size_t pos; (pos = name.find("[0]")) != std::string::npos;)
        name.erase(pos, 3);
    return name;
}

bool valuesDiffer(ShaderParamType type, const uint8_t* stored, const void* given, int32_t n, size_t bytes)
{
    switch (type) {
    case SPT_INT:
    case SPT_SAMPLER:
    case SPT_MAT4:
        return std::memcmp(stored, given, bytes) != 0;
    default: {
        // Ordered comparison, so a NaN never counts as a difference.
        const size_t floats = bytes / sizeof(float);
        for (size_t i = 0; i < floats; ++i) {
            float a, b;
            std::memcpy(&a, stored + i * sizeof(float), sizeof a);
            std::memcpy(&b, static_cast<const uint8_t*>(given) + i * sizeof(float), sizeof b);
            if (a < b || a > b)
                return true;
        }
        return false;
    }
    }
}

} // namespace

GLES2ShaderProgram::GLES2ShaderProgram(uint32_t id, const std::string& name) : ShaderProgram(id, name)
{
    ZELK_GL(mProgramId = glCreateProgram());
    if (mProgramId == 0 && !graphicsApiDisabled)
        ZELK_EXCEPT("Create GLES2ShaderProgram failed.");
}

GLES2ShaderProgram::~GLES2ShaderProgram()
{
    detachShader(ST_VERTEX);
    detachShader(ST_PIXEL);
    if (mProgramId)
        ZELK_GL(glDeleteProgram(mProgramId));
    mProgramId = 0;
}

bool GLES2ShaderProgram::attachShader(Shader* shader)
{
    if (!ShaderProgram::attachShader(shader))
        return false;
    ZELK_GL(glAttachShader(mProgramId, static_cast<GLES2Shader*>(shader)->getShaderId()));
    return true;
}

Shader* GLES2ShaderProgram::detachShader(uint32_t stage)
{
    Shader* shader = ShaderProgram::detachShader(stage);
    if (shader)
        ZELK_GL(glDetachShader(mProgramId, static_cast<GLES2Shader*>(shader)->getShaderId()));
    return shader;
}

bool GLES2ShaderProgram::linkShaders()
{
    if (mLinked)
        return true;
    std::call_once(g_exitHandlerOnce, [] {
        getDefaultWorkerThread();
        std::atexit(exitCallback);
    });
    g_linkingProgram = mName;
    g_linkInProgress = true;
    GLint status = GL_TRUE;
    ZELK_GL(glLinkProgram(mProgramId));
    ZELK_GL(glGetProgramiv(mProgramId, GL_LINK_STATUS, &status));
    if (status != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(mProgramId, GL_INFO_LOG_LENGTH, &length);
        std::string log(size_t(length) + 1, '\0');
        glGetProgramInfoLog(mProgramId, length + 1, nullptr, &log[0]);
        log.resize(std::strlen(log.c_str()));
        ZELK_LOG_ERROR("Link Shaders Error: at:%s %s \n %s",
                       mStages[0] ? mStages[0]->getFileName().c_str() : "",
                       mStages[1] ? mStages[1]->getFileName().c_str() : "", log.c_str());
        g_linkInProgress = false;
        return false;
    }
    mLinked = true;
    updateUniformInfo();
    updateAttribInfo();
    g_linkInProgress = false;
    return true;
}

bool GLES2ShaderProgram::prepare()
{
    // A program missing a stage cannot be compiled or linked as if it had both.
    if (!mStages[0] || !mStages[1])
        return false;
    mStages[0]->compile();
    mStages[1]->compile();
    if (mStages[0]->isCompiledSinceLink() || mStages[1]->isCompiledSinceLink()) {
        invalidateLink();
        linkShaders();
        return clearStageCompileMarks();
    }
    return linkShaders();
}

void GLES2ShaderProgram::use()
{
    prepare();
    if (ShaderProgramManager* manager = ShaderProgramManager::getSingletonPtr())
        manager->useProgram(mProgramId);
    mFullUploadPending = true;
}

void GLES2ShaderProgram::setMacro(const std::string& name, int32_t value)
{
    for (Shader* stage : mStages) {
        if (!stage)
            continue;
        stage->setMacro(name, value);
        stage->setSource(stage->getFileName(), nullptr, false);
    }
    invalidateLink();
}

void GLES2ShaderProgram::removeMacro(const std::string& name)
{
    for (Shader* stage : mStages) {
        if (!stage)
            continue;
        stage->removeMacro(name);
        stage->setSource(stage->getFileName(), nullptr, false);
    }
    invalidateLink();
}

void GLES2ShaderProgram::updateUniformInfo()
{
    GLint count = 0;
    ZELK_GL(glGetProgramiv(mProgramId, GL_ACTIVE_UNIFORMS, &count));
    std::vector<Uniform*> found;
    int32_t largest = 0;
    for (GLint i = 0; i < count; ++i) {
        char buffer[512] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(mProgramId, GLuint(i), sizeof buffer, &length, &size, &type, buffer);
        Uniform* u = new Uniform();
        u->name = uniformName(buffer);
        u->location = glGetUniformLocation(mProgramId, u->name.c_str());
        if (u->location < 0) {
            delete u;
            continue;
        }
        u->m_type = paramTypeOf(type);
        u->m_count = size;
        u->byteSize = int32_t(shaderParamElementSize(u->m_type)) * size;
        largest = std::max(largest, u->location);
        found.push_back(u);
    }
    mSharedParamsUploaded = false;
    for (Uniform* u : mUniforms)
        delete u;
    mUniforms.assign(size_t(largest) + 1, nullptr);
    if (mUniforms.size() > 512)
        ZELK_LOG_ERROR("what's wrong with the uniform location!");
    std::fill(mParamLocations.begin(), mParamLocations.end(), -1);
    for (Uniform* u : found) {
        const int32_t index = getParamPhysicsIndex(u->name);
        if (int32_t(mParamLocations.size()) < index + 1)
            mParamLocations.resize(size_t(index) + 1, -1);
        mParamLocations[index] = u->location;
        delete mUniforms[u->location];
        mUniforms[u->location] = u;
    }
}

void GLES2ShaderProgram::updateAttribInfo()
{
    GLint count = 0;
    ZELK_GL(glGetProgramiv(mProgramId, GL_ACTIVE_ATTRIBUTES, &count));
    mAttribLocations.clear();
    for (GLint i = 0; i < count; ++i) {
        char buffer[512] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(mProgramId, GLuint(i), sizeof buffer, &length, &size, &type, buffer);
        const std::string name(buffer, size_t(length));
        mAttribLocations[name] = glGetAttribLocation(mProgramId, name.c_str());
    }
}

void GLES2ShaderProgram::upload(const Uniform& u) const
{
    const GLint location = u.location;
    const GLsizei count = u.m_count;
    const GLfloat* f = reinterpret_cast<const GLfloat*>(u.value);
    switch (u.m_type) {
    case SPT_INT:
        ZELK_GL(glUniform1iv(location, count, reinterpret_cast<const GLint*>(u.value)));
        break;
    case SPT_FLOAT:
        ZELK_GL(glUniform1fv(location, count, f));
        break;
    case SPT_VEC2:
        ZELK_GL(glUniform2fv(location, count, f));
        break;
    case SPT_VEC3:
        ZELK_GL(glUniform3fv(location, count, f));
        break;
    case SPT_VEC4:
        ZELK_GL(glUniform4fv(location, count, f));
        break;
    case SPT_MAT4:
        // Row-vector matrices go up untransposed: GLSL reads them as the transposed column-major
        // matrix, which the shaders apply as vector * matrix.
        ZELK_GL(glUniformMatrix4fv(location, count, GL_FALSE, f));
        break;
    case SPT_SAMPLER: {
        GLint unit;
        std::memcpy(&unit, u.value, sizeof unit);
        ZELK_GL(glUniform1i(location, unit));
        break;
    }
    default:
        break;
    }
}

void GLES2ShaderProgram::bindUniforms(const std::vector<ShaderParam>& params)
{
    if (mFullUploadPending) {
        for (const ShaderParam& p : params)
            setUniform(p.physicIdx, p.value, p.type, p.count);
        bindUniforms();
        return;
    }
    for (const ShaderParam& p : params) {
        Uniform* u = findUniformOfType(p.physicIdx, p.type, p.count);
        if (!u)
            continue;
        if (u->m_type == SPT_UNKNOWN || !p.value)
            continue;
        const int32_t n = std::min(p.count, u->m_count);
        if (n <= 0)
            continue;
        if (!u->value)
            u->ensureOwnedValue();
        const size_t bytes = size_t(u->byteSize / u->m_count) * n;
        if (valuesDiffer(u->m_type, u->value, p.value, n, bytes)) {
            std::memcpy(u->value, p.value, bytes);
            upload(*u);
        }
    }
}

void GLES2ShaderProgram::bindUniforms()
{
    for (Uniform* u : mUniforms) {
        if (!u || !(mFullUploadPending || u->dirty) || u->m_type == SPT_UNKNOWN)
            continue;
        u->dirty = false;
        if (!u->value) {
            ZELK_LOG_WARNING("uniform is not set: %s, %s", mName.c_str(), u->name.c_str());
            continue;
        }
        upload(*u);
    }
    mFullUploadPending = false;
}

bool GLES2ShaderProgram::clearStageCompileMarks()
{
    for (Shader* stage : mStages)
        if (stage)
            stage->clearCompiledSinceLink();
    return true;
}

bool GLES2ShaderProgram::bindUniformBlock(GPUBuffer* buffer, const std::string& blockName,
                                          uint32_t bindingPoint)
{
    GLES2GPUBuffer* glBuffer = static_cast<GLES2GPUBuffer*>(buffer);
    GLuint index = GL_INVALID_INDEX;
    ZELK_GL(index = glGetUniformBlockIndex(mProgramId, blockName.c_str()));
    ZELK_GL(
        glBindBufferRange(GL_UNIFORM_BUFFER, bindingPoint, glBuffer->getGLName(), 0, glBuffer->getSize()));
    ZELK_GL(glUniformBlockBinding(mProgramId, index, bindingPoint));
    ZELK_GL(glBindBuffer(GL_UNIFORM_BUFFER, 0));
    return true;
}

void GLES2ShaderProgram::setDebugLabel(const std::string& text)
{
    if (hasObjectLabel())
        glObjectLabel(GL_PROGRAM, mProgramId, GLsizei(text.size()), text.c_str());
}

bool GLES2ShaderProgramManager::useProgram(uint32_t id)
{
    if (id == mCurrentProgramId)
        return false;
    mCurrentProgramId = id;
    ZELK_GL(glUseProgram(id));
    if (Root* root = Root::getSingletonPtr())
        ++root->render.programSwitchCount;
    return true;
}

} // namespace ZELK
