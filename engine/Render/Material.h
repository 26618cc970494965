#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"
#include "Memory/AllocPolicy.h"
#include "Render/RenderState.h"
#include "Render/ShaderProgram.h"

namespace ZELK {

class MaterialFile;
class ModelEntity;
class Texture;

// A mesh's parameter overrides: uniform name -> (type text, value text).
using MaterialParamTable = std::unordered_map<std::string, std::pair<std::string, std::string>>;

// Everything besides geometry that one draw needs: a shader program, blend, depth-stencil and
// rasterizer states, up to 16 textures with a sampler state per unit, and the shader parameters
// (owned values, or values borrowed from memory their owner keeps alive). Reference counted and
// shared by many renderables; the last release deletes it.
class Material : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    static constexpr uint32_t kTextureUnits = 16;
    // The texture usage of textures that materials look up by name.
    static constexpr uint32_t kTextureUsage = 36;

    // Default states and samplers, no program, no textures, no parameters.
    explicit Material(const std::string& name);
    // No state objects and no samplers at all: for materials filled from a material file.
    Material(bool stateless, const std::string& name);
    // A copy with its own state objects (see clone).
    explicit Material(const Material& source);
    Material& operator=(const Material&) = delete;

    void addRef() { mRefCount.fetch_add(1, std::memory_order_relaxed); }
    void release()
    {
        if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int32_t getRefCount() const { return mRefCount.load(); }

    // A new material (one reference, the caller's) from the render manager's template of that name;
    // null without a render manager or when the template does not load.
    static Material* CreateFromTemplate(const std::string& templateName, const std::string& instanceName);
    // A copy under another name that carries one reference for the caller; the built-in scene
    // parameters are appended to the copied ones.
    virtual Material* clone(const std::string& name) const;
    // Material kinds copy per-draw values of their owner into their parameters here.
    virtual void updateFromOwner() {}
    // Appends the parameters that borrow the scene's live values.
    virtual bool setSceneUniforms();

    // Makes the program, parameters, states, textures and samplers current. False (and nothing
    // should be drawn) when there is no program or it does not build.
    bool active();
    // The material made current last, or null.
    static Material* getCurrent();
    // Drops the reference to the material made current last.
    static void clearCurrent();

    void setTexture(uint32_t unit, Texture* texture);
    // Looks the texture up (or creates it) by name and binds it.
    void activeTexture(uint32_t unit, const std::string& name);
    void clearTexture(uint32_t unit);
    Texture* getTexture(uint32_t unit) const { return unit < kTextureUnits ? mTextures[unit] : nullptr; }

    void setBlendState(const BlendDesc& desc);
    void setDepthState(const DepthStencilDesc& desc);
    void setRasterizerState(const RasterizerDesc& desc);
    void setSamplerState(uint32_t unit, const SamplerState::SamplerDesc& desc);
    void setSamplerStateObject(uint32_t unit, const std::shared_ptr<SamplerState>& sampler);
    BlendState* getBlendState() const { return mBlendState; }
    DepthStencilState* getDepthState() const { return mDepthStencilState; }
    RasterizerState* getRasterizerState() const { return mRasterizerState; }
    std::shared_ptr<SamplerState> getSamplerState(uint32_t unit) const;

    const std::string& getName() const { return mName; }
    int32_t getRenderLevel() const { return mRenderLevel; }
    void setRenderLevel(int32_t level) { mRenderLevel = level; }
    const std::string& getRenderQueueName() const { return mRenderQueueName; }
    void setRenderQueueName(const std::string& name) { mRenderQueueName = name; }

    // Looks the program up by name. A material that has a program keeps it when the name is
    // unknown; with `rebind` its parameters are mapped to the new program at once.
    bool setShaderProgram(const std::string& name, bool rebind);
    // Uses a program object directly (programs' own shared materials).
    void setProgram(ShaderProgram* program);
    ShaderProgram* getProgram() const { return mProgram; }

    void updateSortKey();
    uint32_t getSortKey() const { return mSortKey; }

    void beginShaderParams(size_t count);
    void addShaderParam(const std::string& name, ShaderParamType type, const void* value, int32_t count,
                        uint32_t size);
    int32_t addShaderParamIndex(const std::string& name, ShaderParamType type, const void* value,
                                int32_t count, uint32_t size);
    bool modifyShaderParam(const std::string& name, ShaderParamType type, const void* value, int32_t count,
                           uint32_t size);
    void removeShaderParam(const std::string& name);
    bool hasShaderParam(const std::string& name);
    ShaderProgram::ShaderParam& getShaderParam(const std::string& name);
    size_t getShaderParamCount() const { return mShaderParams.size(); }
    const std::vector<ShaderProgram::ShaderParam>& getShaderParams() const { return mShaderParams; }
    void* findShaderParamValue(const std::string& name);
    void* _getShaderParamValuePtr(const std::string& name);
    void _setShaderParamValue(const std::string& name, const void* source, uint32_t bytes);

    float getShaderParamFloat(const std::string& name);
    Vector2 getShaderParamVector2(const std::string& name);
    Vector3 getShaderParamVector3(const std::string& name);
    Vector4 getShaderParamVector4(const std::string& name);
    void setShaderParamFloat(const std::string& name, float value);
    void setShaderParamVector2(const std::string& name, const Vector2& value);
    void setShaderParamVector3(const std::string& name, const Vector3& value);
    void setShaderParamVector4(const std::string& name, const Vector4& value);

    // Hands the parameters to the program: bind-only lends their memory for every full upload,
    // otherwise their values are staged as the program's current values.
    void bindShaderParams(bool bindOnly);
    // Maps the parameters' uniform indices from the program they were resolved against to the
    // current one.
    void rebindShaderParams();
    // Gives every bound texture this material's sampler of its unit; false when one was replaced.
    bool checkTextureSamplerState();

    // Fills the material from a parsed material file; false when two textures claim one unit.
    bool initFromMtl(const std::shared_ptr<MaterialFile>& file);
    // Applies a mesh's parameter overrides (only while new lighting is on); never adds parameters.
    void modifyShaderParamFromMtlFile(const MaterialParamTable& table);
    const std::shared_ptr<MaterialFile>& getMaterialFile() const { return mMaterialFile; }
    // Rebuilds the program from the material file with its current defines.
    void reloadShaderProgram();
    void setDefine(const std::string& name, bool on);

    void setOwnerEntity(ModelEntity* entity) { mOwnerEntity = entity; }
    ModelEntity* getOwnerEntity() const { return mOwnerEntity; }

    // Values only the material kinds of models and their owners read and write.
    struct KindValues
    {
        uint16_t flags16 = 0;
        uint64_t value64 = 0;
        float scale = 1.0f;
        int32_t index = -1;
        float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        uint8_t byteA = 0;
        int32_t intA = 0;
        uint8_t byteB = 1;
        float alpha = 1.0f;
        uint8_t byteC = 0;
        int32_t fileIndex = -1;
        uint8_t ownerFlags[2] = {0, 0};
    };
    KindValues kind;

protected:
    virtual ~Material();

private:
    void createDefaultSamplers();
    void setTextureSampler(uint32_t unit, Texture* texture);
    void forgetPendingTexture(uint32_t unit);
    void loadDownloadedTextures();
    int32_t physicsIndexOf(const std::string& name) const;
    ShaderProgram::ShaderParam* findParamByIndex(int32_t physicIdx);
    void rebindIfNeeded();

    std::atomic<int32_t> mRefCount{0};
    uint32_t mSortKey = 0;
    Texture* mTextures[kTextureUnits] = {};
    // Textures bound while their file was still downloading (name -> unit): each is loaded and
    // given its unit's sampler at the first activation after its download ended.
    std::map<std::string, uint32_t> mPendingTextures;
    std::vector<ShaderProgram::ShaderParam> mShaderParams;
    BlendState* mBlendState = nullptr;
    DepthStencilState* mDepthStencilState = nullptr;
    RasterizerState* mRasterizerState = nullptr;
    ShaderProgram* mProgram = nullptr;
    std::shared_ptr<SamplerState> mSamplerStates[kTextureUnits];
    ShaderProgram* mResolvedProgram = nullptr;
    std::string mName;
    int32_t mRenderLevel = 2;
    std::string mRenderQueueName = "auto";
    std::shared_ptr<MaterialFile> mMaterialFile;
    ModelEntity* mOwnerEntity = nullptr;
};

} // namespace ZELK
