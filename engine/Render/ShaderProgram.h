#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ZELK {

class GPUBuffer;
class Material;

enum ShaderParamType : uint32_t
{
    SPT_UNKNOWN = 0,
    SPT_INT = 1,
    SPT_FLOAT = 2,
    SPT_VEC2 = 3,
    SPT_VEC3 = 4,
    SPT_VEC4 = 5,
    SPT_MAT4 = 6,
    SPT_SAMPLER = 7
};

// Bytes of one element of a parameter type.
uint32_t shaderParamElementSize(ShaderParamType type);

enum ShaderType : uint32_t
{
    ST_VERTEX = 0,
    ST_PIXEL = 1
};

// One compiled shader stage, built from a file or from text.
class Shader
{
public:
    Shader(uint32_t type, const std::string& auxName, const std::string& fileName);
    virtual ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Makes the shader ready; raises an engine exception on a compile error.
    virtual void compile() = 0;
    // Rebuilds and compiles now, keeping the previous source when that fails.
    virtual bool tryCompileShader() = 0;
    virtual void setSource(const std::string& fileName, const char* text, bool tryMode) = 0;
    virtual void setDebugLabel(const std::string& text) = 0;
    virtual uint32_t getType() const { return mType; }

    const std::string& getFileName() const { return mFileName; }
    const char* getSource() const { return mSource; }
    uint32_t getSourceLength() const { return mSourceLength; }

    // -1 means defined without a value. Callers call setSource afterwards to rebuild.
    void setMacro(const std::string& name, int32_t value) { mMacros[name] = value; }
    void removeMacro(const std::string& name) { mMacros.erase(name); }
    const std::map<std::string, int32_t>& getMacros() const { return mMacros; }

    void addIncludedOnce(const std::string& name) { mIncludedOnce.insert(name); }
    bool isIncludedOnce(const std::string& name) const { return mIncludedOnce.count(name) != 0; }

    bool isCompilePending() const { return mCompilePending; }
    bool isCompiledSinceLink() const { return mCompiledSinceLink; }
    void clearCompiledSinceLink() { mCompiledSinceLink = false; }

protected:
    void setSourceText(const char* text, uint32_t length);

    uint32_t mType;
    std::string mFileName;
    char* mSource = nullptr;
    uint32_t mSourceLength = 0;
    std::string mAuxName;
    char* mGivenText = nullptr;
    bool mCompilePending = true;
    bool mCompiledSinceLink = true;
    std::map<std::string, int32_t> mMacros;
    std::unordered_set<std::string> mIncludedOnce;
};

// A vertex and a pixel shader linked together, with the table of its active uniforms, the
// physics indices that turn parameter names into stable small indices, and the locations of its
// vertex attributes.
class ShaderProgram
{
public:
    // One active uniform of the linked program.
    struct Uniform
    {
        std::string name = "UnKnown";
        ShaderParamType m_type = SPT_UNKNOWN;
        int32_t m_count = -1;
        int32_t byteSize = -1;
        int32_t location = -1;
        uint8_t* value = nullptr;
        bool dirty = true;
        bool borrowed = false;

        Uniform() = default;
        ~Uniform();
        Uniform(const Uniform&) = delete;
        Uniform& operator=(const Uniform&) = delete;
        // An owned zero-filled value replaces a missing or borrowed one.
        void ensureOwnedValue();
    };

    // A material's parameter. A value size of 0 borrows memory its owner keeps alive and rewrites.
    struct ShaderParam
    {
        std::string name;
        ShaderParamType type = SPT_UNKNOWN;
        int32_t physicIdx = -1;
        int32_t count = 0;
        void* value = nullptr;
        uint32_t valueSize = 0;

        ShaderParam() = default;
        ShaderParam(const ShaderParam& other);
        ShaderParam(ShaderParam&& other) noexcept;
        ShaderParam& operator=(const ShaderParam& other);
        ShaderParam& operator=(ShaderParam&& other) noexcept;
        ~ShaderParam();

        void setValue(const void* source, uint32_t size);
        // Takes over the other's value and hands it this record's old one, freed at once when owned.
        void takeValue(ShaderParam& other);
    };

    ShaderProgram(uint32_t id, const std::string& name);
    virtual ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    virtual bool attachShader(Shader* shader);
    virtual Shader* detachShader(uint32_t stage);
    virtual bool linkShaders() = 0;
    virtual void invalidateLink() { mLinked = false; }
    virtual bool prepare() = 0;
    virtual void use() = 0;
    virtual void reservedHook() = 0;
    virtual void setMacro(const std::string& name, int32_t value) = 0;
    virtual void removeMacro(const std::string& name) = 0;
    virtual void bindUniforms() = 0;
    virtual void bindUniforms(const std::vector<ShaderParam>& params) = 0;
    virtual bool clearStageCompileMarks() = 0;
    virtual bool bindUniformBlock(GPUBuffer* buffer, const std::string& blockName, uint32_t bindingPoint) = 0;
    virtual void setDebugLabel(const std::string& text) = 0;

    // Makes this program current (once per change) and hands the shared material's values over
    // once per link.
    void bind();
    // The program made current last by bind, or null.
    static ShaderProgram* getCurrent();
    static void resetCurrent();

    void setStageSourceFile(uint32_t stage, const std::string& fileName);
    int32_t getParamPhysicsIndex(const std::string& name);
    bool hasUniform(const std::string& name);
    bool hasUniform(const std::string& name, int32_t& index);
    void copyParamPhysicsIndices(const ShaderProgram& other);
    int32_t getAttribLocation(const std::string& name) const;
    void setUniform(int32_t physicIdx, const void* source, ShaderParamType type, int32_t count);
    void bindUniformValue(int32_t physicIdx, void* value, ShaderParamType type, int32_t count);

    bool isLinked() const { return mLinked; }
    uint32_t getId() const { return mId; }
    const std::string& getName() const { return mName; }
    Shader* getShader(uint32_t stage) const { return stage < 2 ? mStages[stage] : nullptr; }
    Material* getSharedMaterial() const { return mSharedMaterial; }
    const std::vector<std::string>& getParamNames() const { return mParamNames; }
    // The uniform at a physics index, or null when the linked program has none.
    Uniform* findUniform(int32_t physicIdx) const;

protected:
    // The uniform at a physics index when it has the type; one of another type is logged and
    // left alone (count is only reported).
    Uniform* findUniformOfType(int32_t physicIdx, ShaderParamType type, int32_t count) const;

    bool mLinked = false;
    bool mSharedParamsUploaded = false;
    uint32_t mId;
    std::string mName;
    Shader* mStages[2] = {nullptr, nullptr};
    std::vector<Uniform*> mUniforms;
    std::unordered_map<std::string, int32_t> mAttribLocations;
    std::map<std::string, int32_t> mParamIndexByName;
    std::vector<std::string> mParamNames;
    std::vector<int32_t> mParamLocations;
    Material* mSharedMaterial = nullptr;
};

} // namespace ZELK
