#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Effect/AbstractRender.h"
#include "Math/Box.h"
#include "Math/Matrix4.h"
#include "Math/Vector3.h"
#include "Render/RenderInput.h"
#include "Render/RenderState.h"

namespace ZELK {

class GPUBuffer;
class Material;
class SceneNode;
class ShaderProgram;
class TessManager;
class Texture;

// A render object whose geometry is a list of quads built on the CPU and drawn with one material of
// its own: sky planes, sky box, sun and moon, glow, clouds, volumetric cloud layers and the poison
// circle. The tessellation manager creates, draws and deletes them.
class TessObject : public AbstractRender
{
public:
    enum Kind
    {
        Sky,
        Skybox,
        Sun,
        Glow,
        Cloud,
        PoisonCircle,
        VolumetricCloud
    };

    TessObject(const std::string& name, TessManager* manager, Kind kind);
    ~TessObject() override;

    void render() override;
    Material* getMaterial() override;
    Mesh* getMesh() override { return nullptr; }
    virtual void beginPolygon();
    virtual void setQuadPositions(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                  const Vector3& p3) = 0;
    virtual void setQuadColors(uint32_t, uint32_t, uint32_t, uint32_t) {}
    virtual void setQuadTexCoords(const float*, const float*, const float*, const float*) {}
    virtual void endPolygon() = 0;
    virtual void renderPrepass() {}
    virtual void initMaterial() = 0;
    virtual void setupVertexStride() = 0;

    // initMaterial, then applyRenderStates.
    void initialize();
    // Writes the switches and the blend mode into the material's states.
    void applyRenderStates();
    void setAlphaBlend(bool on);
    void setDepthTest(bool on);
    void setDepthWrite(bool on);
    // Points the material's "matWorld" at the node's world matrix (identity for null).
    void setSceneNode(SceneNode* node);
    SceneNode* getSceneNode() const { return sceneNode; }
    void addQuad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3);
    void clearGeometry();

    Kind getKind() const { return mKind; }
    const Box& getBounds() const { return bounds; }
    Material* material() const { return mMaterial; }
    RenderInput* getRenderInput() const { return renderInput; }
    uint32_t getQuadCapacity() const { return quadCapacity; }
    const float* vertexWords() const { return vertices.data(); }

    // The sky view-projection that every sky box draws with.
    static void setSkyViewProj(const Matrix4& matrix);

    bool lineMode = false;
    uint16_t vertexStride = 0; // bytes a vertex, also 32-bit words a quad
    uint32_t quadCount = 0;
    bool alphaBlend = false, additiveBlend = false, colorWriteOff = false, depthTest = false,
         depthWrite = false, twoSided = true;
    float ambient[4] = {1, 1, 1, 1};
    uint32_t blendMode = 0;
    std::string name;

protected:
    // A material of that name with the kind's program; "matWorld" first, then `params` more.
    void createMaterial(const char* materialName, const char* programName, size_t params);
    static Material* makeMaterial(const char* materialName, const char* programName, size_t params);
    static const Matrix4& identityMatrix();
    // The sampler of a unit of a material with its changes applied.
    static void changeSampler(Material* material, uint32_t unit, void (*change)(SamplerState::SamplerDesc&));
    // Loads the named texture with the texture manager (null when it cannot be made).
    static Texture* loadTexture(const std::string& textureName);
    static void releaseTexture(Texture*& texture);
    // Writes the four corner positions of a quad whose vertices are `wordsPerVertex` floats apart.
    static void writeCorners(float* quad, uint32_t wordsPerVertex, const Vector3& p0, const Vector3& p1,
                             const Vector3& p2, const Vector3& p3);
    static void writeVector(float* out, const Vector3& v);
    // Uploads `quadCount` quads into a new vertex buffer and builds the render input with the
    // manager's quad buffer (triangles, or lines in line mode).
    void uploadQuads(const std::vector<RenderInput::VertexElement>& layout, bool allowLines);
    float* quadWords(uint32_t quad) { return vertices.data() + size_t(quad) * vertexStride; }
    bool isDrawable() const;

    Kind mKind;
    uint32_t quadCapacity = 0;
    ShaderProgram* program = nullptr;
    TessManager* manager;
    SceneNode* sceneNode = nullptr;
    Material* mMaterial = nullptr;
    RenderInput* renderInput = nullptr;
    GPUBuffer* vertexBuffer = nullptr;
    std::vector<float> vertices;
    Box bounds;
};

// Sky planes (positions only).
class TessObject_Sky : public TessObject
{
public:
    TessObject_Sky(const std::string& name, TessManager* manager) : TessObject(name, manager, Sky) {}
    void setQuadPositions(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                          const Vector3& p3) override;
    void endPolygon() override;
    void initMaterial() override;
    void setupVertexStride() override { vertexStride = 12; }
};

// The sky cube, drawn with the scene's two sky textures and their transition.
class TessObject_Skybox : public TessObject_Sky
{
public:
    TessObject_Skybox(const std::string& name, TessManager* manager);
    void render() override;
    void initMaterial() override;
    // Copies the scene's sky-box rotation (inverted), transition and brightness.
    void updateSkyState();

    Matrix4 rotation;
    float transition = 0.0f;
    float brightness[4] = {1, 1, 1, 1};
};

// Sun and moon quads with a texture.
class TessObject_Sun : public TessObject
{
public:
    TessObject_Sun(const std::string& name, TessManager* manager, Kind kind = Sun);
    ~TessObject_Sun() override;
    void setQuadPositions(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                          const Vector3& p3) override;
    void setQuadTexCoords(const float* t0, const float* t1, const float* t2, const float* t3) override;
    void endPolygon() override;
    void initMaterial() override;
    void setupVertexStride() override { vertexStride = 20; }
    // Loads the named texture and binds it, sampled point-filtered, to unit 0.
    void setTexture(const std::string& textureName);
    Texture* getTexture() const { return texture; }

protected:
    Texture* texture = nullptr;
};

} // namespace ZELK
