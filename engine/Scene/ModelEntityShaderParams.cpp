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

    // Where each named parameter points, by type; one row per uniform name.
    struct Row
    {
        const char* name;
        ShaderParamType type;
        const void* (*value)(ModelEntityParamBinder&);
        uint32_t copy;
    };

    static const Row* find(const std::string& name)
    {
        using B = ModelEntityParamBinder;
        static const Row rows[] = {
            {"matWVP", SPT_MAT4, [](B& b) -> const void* { return &b.e.m_wvpMatrix; }, 0},
            {"matVP", SPT_MAT4, [](B& b) -> const void* { return &b.e.m_viewProjMatrix; }, 0},
            {"matWorld", SPT_MAT4,
             [](B& b) -> const void* {
                 return b.e.m_node ? &b.e.m_node->getWorldMatrix() : &Matrix4::IDENTITY;
             },
             0},
            {"matNormal", SPT_MAT4,
             [](B& b) -> const void* {
                 return b.e.m_node ? &b.e.m_node->getNormalMatrix() : &Matrix4::IDENTITY;
             },
             0},
            {"discardAlpha", SPT_FLOAT, [](B& b) -> const void* { return &b.e.m_discardAlpha; }, 0},
            {"multiCalColor", SPT_VEC4, [](B& b) -> const void* { return b.e.m_multiCalColor.data(); }, 0},
            {"naturalColor", SPT_VEC4, [](B& b) -> const void* { return b.e.m_naturalColor.data(); }, 0},
            {"customColor", SPT_VEC4, [](B& b) -> const void* { return b.e.m_customColor.data(); }, 0},
            {"color", SPT_VEC4, [](B& b) -> const void* { return b.e.m_customColor.data(); }, 0},
            {"alphaColor", SPT_VEC4, [](B& b) -> const void* { return b.e.m_alphaColor.data(); }, 0},
            {"useShadow", SPT_FLOAT, [](B& b) -> const void* { return &b.e.m_receiveRealShadow; }, 0},
            {"material.roughness", SPT_FLOAT, [](B& b) -> const void* { return &b.e.m_roughness; }, 0},
            {"material.metalness", SPT_FLOAT, [](B& b) -> const void* { return &b.e.m_metalness; }, 0},
            {"material.useBloom", SPT_FLOAT, [](B& b) -> const void* { return &b.useBloom; }, sizeof(float)},
            {"specularColor", SPT_VEC4, [](B& b) -> const void* { return b.e.m_specularColor.data(); }, 0},
            {"specularCoef", SPT_FLOAT, [](B& b) -> const void* { return &b.e.m_specularCoef; }, 0},
            {"specularStrength", SPT_FLOAT, [](B& b) -> const void* { return &b.e.m_specularStrength; }, 0},
            {"useReflect", SPT_INT, [](B& b) -> const void* { return &b.e.m_useReflect; }, 0},
            {"useOriginalcolor", SPT_INT, [](B& b) -> const void* { return &b.e.m_useOriginalColor; }, 0},
            {"useEdge", SPT_INT, [](B& b) -> const void* { return &b.e.m_useEdge; }, 0},
            {"edgeColor", SPT_VEC4, [](B& b) -> const void* { return b.e.m_edgeParamColor.data(); }, 0},
            {"reflectScale", SPT_FLOAT, [](B& b) -> const void* { return &b.e.m_reflectScale; }, 0},
            {"useReflectMaskTexture", SPT_INT,
             [](B& b) -> const void* { return &b.e.m_useReflectMaskTexture; }, 0},
            {"isUiActor", SPT_INT, [](B& b) -> const void* { return &b.e.m_isUiActor; }, 0},
            {"uvParam", SPT_VEC4, [](B& b) -> const void* { return b.e.m_uvParam; }, 0},
            {"edgeParam", SPT_FLOAT,
             [](B& b) -> const void* { return b.ui ? &b.e.m_edgeParamUi : &b.e.m_edgeParam; }, 0},
            {"factor", SPT_VEC2, [](B& b) -> const void* { return b.e.m_factor; }, 0},
            {"UVScale", SPT_VEC2, [](B& b) -> const void* { return b.e.m_uvScale; }, 0},
            {"alpha", SPT_FLOAT, [](B& b) -> const void* { return &b.e.m_naturalColor[3]; }, 0},
            // Light-map values are given per sub-mesh by the entity's build.
            {"LMScale", SPT_VEC3, [](B&) -> const void* { return nullptr; }, 0},
            {"LMUV", SPT_VEC4, [](B&) -> const void* { return nullptr; }, 0},
            {"aoSampler", SPT_SAMPLER, [](B&) -> const void* { return &kUnits[1]; }, 0},
            {"LMSampler", SPT_SAMPLER, [](B&) -> const void* { return &kUnits[1]; }, 0},
        };
        for (const Row& row : rows)
            if (name == row.name)
                return &row;
        return nullptr;
    }

    void bind(const std::string& entry)
    {
        if (entry.compare(0, 2, "U:") == 0) {
            if (ui)
                bind(entry.substr(2));
            return;
        }
        if (entry == "fogParam") {
            m.addShaderParam("fogParam", SPT_VEC4, kConstantFog, 3, 0);
            return;
        }
        if (const Row* row = find(entry))
            m.addShaderParam(row->name, row->type, row->value(*this), 1, row->copy);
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
