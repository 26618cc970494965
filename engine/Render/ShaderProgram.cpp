#include "Render/ShaderProgram.h"

#include "Log/Log.h"
#include "Render/Material.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ZELK {

namespace {
ShaderProgram* g_currentProgram = nullptr;
}

uint32_t shaderParamElementSize(ShaderParamType type)
{
    switch (type) {
    case SPT_INT:
    case SPT_FLOAT:
    case SPT_SAMPLER:
        return 4;
    case SPT_VEC2:
        return 8;
    case SPT_VEC3:
        return 12;
    case SPT_VEC4:
        return 16;
    case SPT_MAT4:
        return 64;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
Shader::Shader(uint32_t type, const std::string& auxName, const std::string& fileName)
    : mType(type), mFileName(fileName), mAuxName(auxName)
{
}

Shader::~Shader()
{
    std::free(mSource);
    std::free(mGivenText);
}

void Shader::setSourceText(const char* text, uint32_t length)
{
    std::free(mSource);
    mSource = static_cast<char*>(std::malloc(length + 1));
    std::memcpy(mSource, text, length);
    mSource[length] = '\0';
    mSourceLength = length + 1;
}

// ---------------------------------------------------------------------------------------------
ShaderProgram::Uniform::~Uniform()
{
    if (!borrowed)
        std::free(value);
}

void ShaderProgram::Uniform::ensureOwnedValue()
{
    if (value && !borrowed)
        return;
    value = static_cast<uint8_t*>(std::calloc(1, byteSize > 0 ? byteSize : 1));
    borrowed = false;
}

// ---------------------------------------------------------------------------------------------
ShaderProgram::ShaderParam::ShaderParam(const ShaderParam& other)
    : name(other.name), type(other.type), physicIdx(other.physicIdx), count(other.count)
{
    if (other.valueSize > 0) {
        value = std::malloc(other.valueSize);
        std::memcpy(value, other.value, other.valueSize);
        valueSize = other.valueSize;
    } else {
        value = other.value;
    }
}

ShaderProgram::ShaderParam::ShaderParam(ShaderParam&& other) noexcept
    : name(std::move(other.name)), type(other.type), physicIdx(other.physicIdx), count(other.count),
      value(other.value), valueSize(other.valueSize)
{
    other.value = nullptr;
    other.valueSize = 0;
}

ShaderProgram::ShaderParam& ShaderProgram::ShaderParam::operator=(const ShaderParam& other)
{
    if (this == &other)
        return *this;
    ShaderParam copy(other);
    name = other.name;
    type = other.type;
    physicIdx = other.physicIdx;
    count = other.count;
    takeValue(copy);
    return *this;
}

ShaderProgram::ShaderParam& ShaderProgram::ShaderParam::operator=(ShaderParam&& other) noexcept
{
    if (this == &other)
        return *this;
    ShaderParam moved(std::move(other));
    name = std::move(moved.name);
    type = moved.type;
    physicIdx = moved.physicIdx;
    count = moved.count;
    takeValue(moved);
    return *this;
}

ShaderProgram::ShaderParam::~ShaderParam()
{
    if (value && valueSize)
        std::free(value);
}

void ShaderProgram::ShaderParam::setValue(const void* source, uint32_t size)
{
    if (value && valueSize)
        std::free(value);
    if (size > 0) {
        value = std::malloc(size);
        std::memcpy(value, source, size);
    } else {
        value = const_cast<void*>(source);
    }
    valueSize = size;
}

void ShaderProgram::ShaderParam::takeValue(ShaderParam& other)
{
    void* oldValue = value;
    const uint32_t oldSize = valueSize;
    value = other.value;
    valueSize = other.valueSize;
    if (oldValue && oldSize)
        std::free(oldValue);
    other.value = nullptr;
    other.valueSize = 0;
}

// ---------------------------------------------------------------------------------------------
ShaderProgram::ShaderProgram(uint32_t id, const std::string& name) : mId(id), mName(name)
{
    mSharedMaterial = new Material("ShaderSharedMaterial");
    mSharedMaterial->addRef();
    mSharedMaterial->setProgram(this);
}

ShaderProgram::~ShaderProgram()
{
    if (g_currentProgram == this)
        g_currentProgram = nullptr;
    mSharedMaterial->release();
    for (Uniform* u : mUniforms)
        delete u;
}

bool ShaderProgram::attachShader(Shader* shader)
{
    if (!shader || shader->getType() > 1)
        return false;
    mStages[shader->getType()] = shader;
    mLinked = false;
    return true;
}

Shader* ShaderProgram::detachShader(uint32_t stage)
{
    if (stage > 1)
        return nullptr;
    Shader* shader = mStages[stage];
    mStages[stage] = nullptr;
    mLinked = false;
    return shader;
}

void ShaderProgram::bind()
{
    if (g_currentProgram != this) {
        g_currentProgram = this;
        use();
    }
    if (!mSharedParamsUploaded && !mSharedMaterial->getShaderParams().empty()) {
        mSharedMaterial->bindShaderParams(true);
        mSharedParamsUploaded = true;
    }
}

ShaderProgram* ShaderProgram::getCurrent()
{
    return g_currentProgram;
}

void ShaderProgram::resetCurrent()
{
    g_currentProgram = nullptr;
}

void ShaderProgram::setStageSourceFile(uint32_t stage, const std::string& fileName)
{
    if (stage > 1 || fileName.empty() || !mStages[stage])
        return;
    mStages[stage]->setSource(fileName, nullptr, false);
    invalidateLink();
}

int32_t ShaderProgram::getParamPhysicsIndex(const std::string& name)
{
    auto it = mParamIndexByName.find(name);
    if (it != mParamIndexByName.end())
        return it->second;
    const int32_t index = static_cast<int32_t>(mParamNames.size());
    mParamNames.push_back(name);
    mParamIndexByName.emplace(name, index);
    return index;
}

bool ShaderProgram::hasUniform(const std::string& name)
{
    int32_t index;
    return hasUniform(name, index);
}

bool ShaderProgram::hasUniform(const std::string& name, int32_t& index)
{
    index = getParamPhysicsIndex(name);
    return findUniform(index) != nullptr;
}

void ShaderProgram::copyParamPhysicsIndices(const ShaderProgram& other)
{
    for (const std::string& name : other.mParamNames)
        if (!mParamIndexByName.count(name))
            getParamPhysicsIndex(name);
}

int32_t ShaderProgram::getAttribLocation(const std::string& name) const
{
    auto it = mAttribLocations.find(name);
    return it == mAttribLocations.end() ? -1 : it->second;
}

ShaderProgram::Uniform* ShaderProgram::findUniform(int32_t physicIdx) const
{
    if (physicIdx < 0 || physicIdx >= static_cast<int32_t>(mParamLocations.size()))
        return nullptr;
    const int32_t location = mParamLocations[physicIdx];
    if (location < 0 || location >= static_cast<int32_t>(mUniforms.size()))
        return nullptr;
    return mUniforms[location];
}

ShaderProgram::Uniform* ShaderProgram::findUniformOfType(int32_t physicIdx, ShaderParamType type,
                                                         int32_t count) const
{
    Uniform* uniform = findUniform(physicIdx);
    if (!uniform || uniform->m_type == type)
        return uniform;
    ZELK_LOG_ERROR("ShaderProgram uniform has error:physicIdx:%d name:%s uniform->m_count:%d count:%d "
                   "uniform->m_type:%d uniformType:%d at:%s %s",
                   physicIdx, uniform->name.c_str(), uniform->m_count, count, int(uniform->m_type), int(type),
                   mStages[0] ? mStages[0]->getFileName().c_str() : "",
                   mStages[1] ? mStages[1]->getFileName().c_str() : "");
    return nullptr;
}

void ShaderProgram::setUniform(int32_t physicIdx, const void* source, ShaderParamType type, int32_t count)
{
    Uniform* uniform = findUniformOfType(physicIdx, type, count);
    if (!uniform)
        return;
    const int32_t n = std::min(count, uniform->m_count);
    if (n <= 0 || !source)
        return;
    uniform->ensureOwnedValue();
    const size_t bytes = size_t(uniform->byteSize / uniform->m_count) * n;
    if (std::memcmp(uniform->value, source, bytes) != 0) {
        std::memcpy(uniform->value, source, bytes);
        uniform->dirty = true;
    }
}

void ShaderProgram::bindUniformValue(int32_t physicIdx, void* value, ShaderParamType type, int32_t count)
{
    Uniform* uniform = findUniformOfType(physicIdx, type, count);
    if (!uniform)
        return;
    if (!uniform->borrowed)
        std::free(uniform->value);
    uniform->value = static_cast<uint8_t*>(value);
    uniform->borrowed = true;
}

} // namespace ZELK
