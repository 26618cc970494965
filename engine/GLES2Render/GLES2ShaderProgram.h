#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Render/ShaderProgram.h"
#include "Render/ShaderProgramManager.h"
#include "Util/Singleton.h"

namespace ZELK {

// A GL program object. Uniform values are cached per uniform and sent only when they change,
// except right after the program was made current, when everything with a value is sent once.
class GLES2ShaderProgram : public ShaderProgram
{
public:
    // Raises when no program object can be created.
    GLES2ShaderProgram(uint32_t id, const std::string& name);
    ~GLES2ShaderProgram() override;

    bool attachShader(Shader* shader) override;
    Shader* detachShader(uint32_t stage) override;
    bool linkShaders() override;
    bool prepare() override;
    void use() override;
    void reservedHook() override {}
    void setMacro(const std::string& name, int32_t value) override;
    void removeMacro(const std::string& name) override;
    void bindUniforms() override;
    void bindUniforms(const std::vector<ShaderParam>& params) override;
    bool clearStageCompileMarks() override;
    bool bindUniformBlock(GPUBuffer* buffer, const std::string& blockName, uint32_t bindingPoint) override;
    void setDebugLabel(const std::string& text) override;

    uint32_t getProgramId() const { return mProgramId; }
    bool isFullUploadPending() const { return mFullUploadPending; }

private:
    void updateUniformInfo();
    void updateAttribInfo();
    void upload(const Uniform& uniform) const;

    uint32_t mProgramId = 0;
    bool mFullUploadPending = false;
};

// The shader program manager of the GL backend: the one place where glUseProgram is called.
class GLES2ShaderProgramManager : public ShaderProgramManager, public Singleton<GLES2ShaderProgramManager>
{
public:
    GLES2ShaderProgramManager() = default;
    ~GLES2ShaderProgramManager() override = default;

    bool useProgram(uint32_t id) override;
    uint32_t getCurrentProgramId() const { return mCurrentProgramId; }

private:
    uint32_t mCurrentProgramId = 0;
};

} // namespace ZELK
