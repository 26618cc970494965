// The per-mesh prototype material of a model entity: a clone of the template with the shader
// parameters its render mode needs, bound by address to the entity's fields.

#include <functional>
#include <initializer_list>
#include <string>

#include "Model/Mesh.h"
#include "Object/Root.h"
#include "Render/Material.h"
#include "Scene/ModelEntity.h"
#include "Scene/SceneNode.h"

namespace ZELK {

namespace {

// Sampler uniforms take a pointer to their unit.
const int32_t kUnits[7] = {0, 1, 2, 3, 4, 5, 6};
// The per-entity fog: a constant far fog that nothing writes.
const float kConstantFog[12] = {0.0f, 1048576.0f, 0.9f, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0};
const float kZero = 0.0f;

bool es3Lighting()
{
    Root* root = Root::getSingletonPtr();
    return root && root->render.glesVersion >= 3 && root->render.enableNewLighting;
}

} // namespace

// One name per parameter of the case's list; names marked "U:" are added only for UI actors.
struct ModelEntityParamBinder
{
    ModelEntity& e;
    Material& m;
    bool ui;
    float useBloom;

    void add(const char* name, ShaderParamType type, const void* value, int32_t count = 1, uint32_t copy = 0)
    {
        m.addShaderParam(name, type, value, count, copy);
    }

    void bind(const std::string& entry)
    {
        if (entry.compare(0, 2, "U:") == 0) {
            if (ui)
                bind(entry.substr(2));
            return;
        }
        const std::string& n = entry;
        const float* world = e.m_node ? &e.m_node->getWorldMatrix().m[0][0] : &Matrix4::IDENTITY.m[0][0];
        if (n == "matWVP")
            add("matWVP", SPT_MAT4, &e.m_wvpMatrix);
        else if (n == "matVP")
            add("matVP", SPT_MAT4, &e.m_viewProjMatrix);
        else if (n == "matWorld")
            add("matWorld", SPT_MAT4, world);
        else if (n == "matNormal")
            add("matNormal", SPT_MAT4, e.m_node ? &e.m_node->getNormalMatrix() : &Matrix4::IDENTITY);
        else if (n == "discardAlpha")
            add("discardAlpha", SPT_FLOAT, &e.m_discardAlpha);
        else if (n == "multiCalColor")
            add("multiCalColor", SPT_VEC4, e.m_multiCalColor.data());
        else if (n == "naturalColor")
            add("naturalColor", SPT_VEC4, e.m_naturalColor.data());
        else if (n == "customColor")
            add("customColor", SPT_VEC4, e.m_customColor.data());
        else if (n == "color")
            add("color", SPT_VEC4, e.m_customColor.data());
        else if (n == "alphaColor")
            add("alphaColor", SPT_VEC4, e.m_alphaColor.data());
        else if (n == "useShadow")
            add("useShadow", SPT_FLOAT, &e.m_receiveRealShadow);
        else if (n == "fogParam")
            add("fogParam", SPT_VEC4, kConstantFog, 3);
        else if (n == "material.roughness")
            add(n.c_str(), SPT_FLOAT, &e.m_roughness);
        else if (n == "material.metalness")
            add(n.c_str(), SPT_FLOAT, &e.m_metalness);
        else if (n == "material.useBloom")
            add(n.c_str(), SPT_FLOAT, &useBloom, 1, sizeof(float));
        else if (n == "specularColor")
            add(n.c_str(), SPT_VEC4, e.m_specularColor.data());
        else if (n == "specularCoef")
            add(n.c_str(), SPT_FLOAT, &e.m_specularCoef);
        else if (n == "specularStrength")
            add(n.c_str(), SPT_FLOAT, &e.m_specularStrength);
        else if (n == "useReflect")
            add(n.c_str(), SPT_INT, &e.m_useReflect);
        else if (n == "useOriginalcolor")
            add(n.c_str(), SPT_INT, &e.m_useOriginalColor);
        else if (n == "useEdge")
            add(n.c_str(), SPT_INT, &e.m_useEdge);
        else if (n == "edgeColor")
            add(n.c_str(), SPT_VEC4, e.m_edgeParamColor.data());
        else if (n == "reflectScale")
            add(n.c_str(), SPT_FLOAT, &e.m_reflectScale);
        else if (n == "useReflectMaskTexture")
            add(n.c_str(), SPT_INT, &e.m_useReflectMaskTexture);
        else if (n == "isUiActor")
            add(n.c_str(), SPT_INT, &e.m_isUiActor);
        else if (n == "uvParam")
            add(n.c_str(), SPT_VEC4, e.m_uvParam);
        else if (n == "edgeParam")
            add(n.c_str(), SPT_FLOAT, ui ? &e.m_edgeParamUi : &e.m_edgeParam);
        else if (n == "factor")
            add(n.c_str(), SPT_VEC2, e.m_factor);
        else if (n == "UVScale")
            add(n.c_str(), SPT_VEC2, e.m_uvScale);
        else if (n == "alpha")
            add(n.c_str(), SPT_FLOAT, &e.m_naturalColor[3]);
        else if (n == "LMScale")
            add(n.c_str(), SPT_VEC3, nullptr);
        else if (n == "LMUV")
            add(n.c_str(), SPT_VEC4, nullptr);
        else if (n == "aoSampler" || n == "LMSampler")
            add(n.c_str(), SPT_SAMPLER, &kUnits[1]);
        else if (n == "isCube" || n == "useGPUInstance")
            add(n.c_str(), SPT_FLOAT, &kZero, 1, sizeof(float));
    }

    void list(size_t reserve, std::initializer_list<const char*> names)
    {
        m.beginShaderParams(reserve);
        for (const char* name : names)
            bind(name);
    }
};

Material* ModelEntity::createMaterialWithShaderParams(bool isUiActor, bool sceneLit)
{
    Material* out = m_material->clone("MaterialModelTemplate-" + m_mesh->getName());
    ModelEntityParamBinder b{*this, *out, isUiActor, m_bloomEnabled ? 1.0f : 0.0f};
    const bool es3 = es3Lighting();
    switch (m_renderMode) {
    case 6:
        b.list(2, {"UVScale", "matWVP"});
        break;
    case 7:
        b.list(2, {"matWVP", "alpha"});
        break;
    case 4:
        b.list(8,
               {"LMSampler", "factor", "UVScale", "LMScale", "LMUV", "naturalColor", "matWorld", "matWVP"});
        break;
    case 5:
        b.list(4, {"factor", "UVScale", "naturalColor", "matWVP"});
        break;
    case 0:
        if (useAoTexture)
            b.list(5, {"aoSampler", "matWVP", "matWorld", "multiCalColor", "discardAlpha", "U:fogParam"});
        else if (useNoiseTexture)
            b.list(6, {"matWVP", "matWorld", "multiCalColor", "discardAlpha", "uvParam", "edgeParam",
                       "U:fogParam"});
        else if (sceneLit && es3)
            b.list(32, {"matWVP",
                        "matWorld",
                        "matNormal",
                        "discardAlpha",
                        "material.roughness",
                        "material.metalness",
                        "material.useBloom",
                        "U:fogParam",
                        "specularColor",
                        "specularCoef",
                        "specularStrength",
                        "useReflect",
                        "useOriginalcolor",
                        "useEdge",
                        "edgeColor",
                        "reflectScale",
                        "useReflectMaskTexture",
                        "useShadow",
                        "isUiActor",
                        "naturalColor",
                        "customColor",
                        "multiCalColor"});
        else if (sceneLit)
            b.list(16, {"matWVP", "matWorld", "discardAlpha", "U:fogParam", "specularColor", "specularCoef",
                        "specularStrength", "useReflect", "useOriginalcolor", "useEdge", "edgeColor",
                        "reflectScale", "useReflectMaskTexture", "useShadow", "isUiActor", "naturalColor",
                        "customColor", "alphaColor", "multiCalColor"});
        else
            b.list(10, {"matWVP", "matVP", "matWorld", "U:fogParam", "useShadow", "alphaColor",
                        "multiCalColor", "naturalColor", "customColor", "discardAlpha"});
        break;
    case 3:
        if (useAoTexture)
            b.list(8, {"aoSampler", "matWVP", "matWorld", "alphaColor", "multiCalColor", "discardAlpha",
                       "useShadow", "U:fogParam"});
        else if (useNoiseTexture)
            b.list(7, {"matWVP", "matWorld", "multiCalColor", "alphaColor", "discardAlpha", "uvParam",
                       "edgeParam", "U:fogParam"});
        else if (sceneLit)
            b.list(18, {"matWVP",
                        "matVP",
                        "matWorld",
                        "material.roughness",
                        "material.metalness",
                        "material.useBloom",
                        "U:fogParam",
                        "naturalColor",
                        "customColor",
                        "alphaColor",
                        "useShadow",
                        "useReflect",
                        "useOriginalcolor",
                        "useEdge",
                        "edgeColor",
                        "reflectScale",
                        "useReflectMaskTexture",
                        "specularColor",
                        "specularCoef",
                        "specularStrength",
                        "isUiActor",
                        "discardAlpha",
                        "multiCalColor",
                        "uvParam"});
        else
            b.list(15, {"matWVP", "matVP", "matWorld", "U:fogParam", "alphaColor", "multiCalColor",
                        "naturalColor", "customColor", "discardAlpha", "useShadow"});
        break;
    default:
        // Other modes keep the template's parameters and those the clone's scene hook added.
        break;
    }
    return out;
}

Material* ModelEntity::createMaterial(bool isUiActor, bool sceneLit)
{
    m_material->kind.byteA = isUiActor ? 1 : 0;
    switch (m_renderMode) {
    case 0:
    case 3:
    case 10:
        m_material->kind.ownerFlags[0] = useNoiseTexture ? 1 : 0;
        m_material->kind.ownerFlags[1] = useAoTexture ? 1 : 0;
        return m_material->clone("MaterialModelTemplate-" + m_mesh->getName());
    case 8:
    case 9:
        return m_material->clone("MaterialModelTemplate-" + m_mesh->getName());
    default:
        return createMaterialWithShaderParams(isUiActor, sceneLit);
    }
}

} // namespace ZELK
