#include "Render/Material.h"

namespace ZELK {

Material::Material(const std::string& name) : mName(name) {}

void Material::setProgram(ShaderProgram* program)
{
    mProgram = program;
    mResolvedProgram = program;
    updateSortKey();
}

void Material::updateSortKey()
{
    mSortKey = mProgram ? (mProgram->getId() & 0xFFFFu) << 16 : 0;
}

void Material::setShaderParam(const std::string& name, ShaderParamType type, int32_t count, const void* value,
                              uint32_t size)
{
    for (ShaderProgram::ShaderParam& p : mParams) {
        if (p.name == name) {
            p.type = type;
            p.count = count;
            p.setValue(value, size);
            return;
        }
    }
    ShaderProgram::ShaderParam param;
    param.name = name;
    param.type = type;
    param.count = count;
    param.physicIdx = mResolvedProgram ? mResolvedProgram->getParamPhysicsIndex(name) : -1;
    param.setValue(value, size);
    mParams.push_back(std::move(param));
}

void Material::bindShaderParams(bool bindOnly)
{
    if (!mProgram)
        return;
    for (const ShaderProgram::ShaderParam& p : mParams) {
        if (bindOnly)
            mProgram->bindUniformValue(p.physicIdx, p.value, p.type, p.count);
        else
            mProgram->setUniform(p.physicIdx, p.value, p.type, p.count);
    }
}

} // namespace ZELK
