#include "Render/RenderStage/RenderStageHelpers.h"

#include "Render/Material.h"
#include "Render/ShaderProgramManager.h"

#include <string>

namespace ZELK {

Material* createScreenPassMaterial(const char* name, const char* program, SamplerState::FilterOption filter)
{
    ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr();
    Material* material = new Material(std::string(name));
    material->addRef();
    material->setProgram(programs ? programs->getShaderProgram(program) : nullptr);
    material->updateSortKey();
    DepthStencilDesc depth = material->getDepthState()->getDesc();
    depth.depthEnable = false;
    depth.writeDepth = false;
    material->setDepthState(depth);
    SamplerState::SamplerDesc sampler = material->getSamplerState(0)->getDesc();
    sampler.minFilter = sampler.magFilter = filter;
    sampler.mipFilter = SamplerState::FO_NONE;
    sampler.addrUMode = sampler.addrVMode = SamplerState::AM_CLAMP;
    material->setSamplerState(0, sampler);
    return material;
}

} // namespace ZELK
