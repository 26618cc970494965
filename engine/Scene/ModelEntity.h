#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Effect/AbstractRender.h"
#include "Math/Box.h"
#include "Math/Matrix4.h"
#include "Render/RenderInput.h"
#include "Resource/Resource.h"

namespace ZELK {

class Camera;
class Material;
class Mesh;
class RenderInput;
class RenderQueue;
class Renderable;
class SceneNode;
class Texture;
class TextureLoadEvent;

// The drawn instance of a static mesh: the mesh (and up to two lower-detail meshes), a template
// material, the scene node that places it and, per sub-mesh, a render input and a renderable with
// a material of its own ("MaterialModel-" + mesh name). Shader parameters point into the entity, so
// a changed colour or matrix reaches the shaders without touching a material.
class ModelEntity : public AbstractRender, public Cullable
{
public:
    using Color = std::array<float, 4>;
    // Renderable lists by role.
    enum List : int32_t
    {
        RL_MAIN = 0,
        RL_LOD1 = 1,
        RL_LOD2 = 2,
        RL_XRAY = 3,
        RL_EDGE = 4,
        RL_BLOOM = 5,
        RL_EDGE_DEPTH = 6,
        RL_EDGE_DEPTH2 = 7,
        RL_COUNT = 8
    };
    // Renderable kind 2 clones the template under "MaterialVoxel" and binds no sub-mesh textures.
    static constexpr int32_t kVoxelKind = 2;
    // "isCube" and the render input layer use 6 for "no cube face".
    static constexpr int32_t kNoCube = 6;

    ModelEntity();
    ~ModelEntity() override;

    // AbstractRender: draws the active renderables at once, without a queue.
    void render() override;
    // The template material, with a new reference for the caller.
    Material* getMaterial() override;
    Mesh* getMesh() override { return getMesh(0); }
    // Level 1 and 2 the lower-detail meshes, any other level the main mesh.
    virtual Mesh* getMesh(int32_t level) const;

    // Cullable: the mesh box moved by the node's world matrix against the volume.
    bool isVisible(const CullVolume& volume) const override;
    bool isInside(const CullVolume& volume) const override;

    // Subscribes to the mesh's load notification and builds at once; the notification rebuilds.
    virtual void createRenderable(bool isUiActor, bool sceneLit, int32_t kind, int32_t batchType);
    virtual void buildRenderables(bool isUiActor, bool sceneLit, int32_t kind, int32_t batchType);
    virtual void createMeshRenderables(bool isUiActor, bool sceneLit, Mesh* mesh,
                                       std::vector<Renderable*>& renderables,
                                       std::vector<RenderInput*>& inputs, int32_t kind, int32_t batchType);
    void cancelCreateRenderable();

    // Per frame: matrices (only when the node or the view-projection moved), the "uvParam" ramp.
    virtual void update(const Matrix4* viewProj, bool uvOnce, bool matricesOnly);
    void updateWorldMatrices(const Matrix4* viewProj);
    // Queues the renderables of the current detail level.
    virtual void addToRenderQueue(RenderQueue* queue, int32_t queueFlag, bool plain, bool noPlain);
    void addToTransparentQueue();
    // Cached by name, misses included.
    RenderQueue* getRenderQueue(const std::string& name);

    // Textures of every sub-mesh by the mesh's name lists, kind k to unit k; loaded at once.
    virtual void prepareTexture(bool forceSync, const char* caller, int32_t batchType);
    // Puts the texture on the sub-mesh and on the unit of its material; holds one use.
    virtual void setSubMeshTexture(Texture* texture, int32_t subMesh, int32_t unit);
    virtual void removeTextureLoadEvent(TextureLoadEvent* event);
    size_t getPendingTextureLoads() const { return m_textureLoadEvents.size(); }
    // Texture reads run on the stream thread unless synchronous; they go to the front of its queue.
    void setEventFront(bool front) { m_eventFront = front; }

    void setMesh(Mesh* mesh, Mesh* lod1 = nullptr, Mesh* lod2 = nullptr);
    // Holds one reference; copies the render mode into it and makes the entity its owner.
    void setMaterial(Material* material);
    void setRenderMode(int32_t mode);
    int32_t getRenderMode() const { return m_renderMode; }
    void setNode(SceneNode* node) { m_node = node; }
    SceneNode* getNode() const { return m_node; }
    bool isTransparent() const;
    bool matchesMaterialRenderLevel() const;

    void setBrightness(const Color& brightness);
    void setExtraBrightness(float value);
    void setNaturalColor(const Color& color);
    void setOverlayColor(const Color& color);
    void setColor(const Color& color);
    void setAddColor(const Color& color);
    void setLocalBrightnessScale(float scale);
    void setBrightnessScale(float scale);
    void setUseOverlayColorReplaceMode(int32_t on);
    void updateColorParam();
    const Color& getMultiCalColor() const { return m_multiCalColor; }
    const Color& getNaturalColor() const { return m_naturalColor; }

    size_t getSubMeshCount() const;
    // No range check: i must be below the count of the main list.
    Material* getSubMeshMaterial(size_t i) const;
    const std::vector<Renderable*>& getRenderables(List list) const { return m_renderables[list]; }
    const std::vector<RenderInput*>& getRenderInputs(int32_t level) const { return m_inputs[level]; }
    const Box& getMeshBox() const;
    const Box& getWorldBox(bool useCache);
    float getViewDepth(const Camera& camera) const;
    const Matrix4& getWvpMatrix() const { return m_wvpMatrix; }
    void setLodLevel(int32_t level) { m_lodLevel = level; }
    void setCubeIndex(int32_t index) { m_cubeIndex = index; }

    // Chooses the per-mesh prototype material (Model entity shader parameters).
    Material* createMaterialWithShaderParams(bool isUiActor, bool sceneLit);
    Material* createMaterial(bool isUiActor, bool sceneLit);

    bool useNoiseTexture = false;
    bool useAoTexture = false;

protected:
    friend struct ModelEntityParamBinder;

    // The renderables drawn for the current detail level.
    const std::vector<Renderable*>& activeRenderables() const;
    void destroyLevelRenderables();
    // Pending texture reads forget the entity: their answers bind nothing.
    void detachTextureLoadEvents();

    bool m_renderDirty = false;
    bool m_bloomEnabled = false;
    int32_t m_isUiActor = 0;
    int32_t m_meshType = 0;
    int32_t m_renderMode = 0;
    int32_t m_renderLevel = 0;
    Mesh* m_mesh = nullptr;
    Mesh* m_meshLod1 = nullptr;
    Mesh* m_meshLod2 = nullptr;
    SceneNode* m_node = nullptr;
    Material* m_material = nullptr;
    float m_roughness = 0.9f;
    float m_metalness = 0.0f;
    float m_factor[2] = {0.0f, 1.0f};
    float m_uvScale[2] = {0.0f, 0.0f};
    Color m_colorParams{1, 1, 1, 1};
    Color m_naturalColor{1, 1, 1, 1};
    Color m_customColor{1, 1, 1, 1};
    float m_customThreshold = 1.0f;
    Color m_alphaColor{1, 1, 1, 1};
    Color m_ambientColor{1, 1, 1, 1};
    Matrix4 m_worldMatrix;
    Matrix4 m_viewProjMatrix;
    Matrix4 m_wvpMatrix;
    Color m_brightness{0.6f, 0.6f, 0.6f, 1.0f};
    float m_extraBrightness = 0.0f;
    Color m_color{1, 1, 1, 1};
    Color m_addColor{0, 0, 0, 1};
    float m_localBrightnessScale = 1.0f;
    float m_brightnessScale = 1.0f;
    float m_effectiveBrightnessScale = 1.0f;
    int32_t m_cubeIndex = kNoCube;
    Color m_overlayColor{1, 1, 1, 1};
    int32_t m_useOverlayColorReplaceMode = 0;
    Color m_specularColor{1, 1, 1, 1};
    float m_specularCoef = 0.15f;
    float m_specularStrength = 1.0f;
    Color m_multiCalColor{1, 1, 1, 1};
    int32_t m_useReflect = 0;
    float m_reflectScale = 0.0f;
    int32_t m_useReflectMaskTexture = 0;
    int32_t m_useEdge = 0;
    Color m_edgeParamColor{1, 1, 1, 1};
    int32_t m_useOriginalColor = 0;
    float m_receiveRealShadow = 0.0f;
    float m_uvParam[4] = {0, 0, 0, 0};
    bool m_hasUvParam = false;
    float m_edgeParam = 0.0f;
    float m_edgeParamUi = 0.0f;
    float m_alpha = 1.0f;
    std::vector<RenderInput*> m_inputs[3];
    std::vector<Renderable*> m_renderables[RL_COUNT];
    std::vector<std::array<float, 3>> m_lightMapScale;
    std::vector<std::array<float, 4>> m_lightMapUV;
    bool m_matricesValid = false;
    Box m_worldBox;
    bool m_worldBoxDirty = true;
    int32_t m_lodLevel = 0;
    RenderInput* m_lastRenderInput = nullptr;
    std::vector<RenderInput::VertexElement> m_vertexElements;
    std::unordered_map<uint64_t, RenderQueue*> m_renderQueues;
    Resource::LoadSubscription m_meshObserver;
    std::vector<TextureLoadEvent*> m_textureLoadEvents;
    bool m_eventFront = true;
    // The entity's alpha-discard threshold ("discardAlpha").
    float m_discardAlpha = 0.0f;
};

} // namespace ZELK
