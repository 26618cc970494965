#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Render/ShaderProgram.h"

namespace ZELK {

// A shader program with its parameter values. Reference counted: the last release deletes it.
class Material
{
public:
    explicit Material(const std::string& name);
    virtual ~Material() = default;
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    void addRef() { ++mRefCount; }
    void release()
    {
        if (--mRefCount == 0)
            delete this;
    }

    const std::string& getName() const { return mName; }

    // Binds the material to a program; its parameter indices are resolved against it.
    void setProgram(ShaderProgram* program);
    ShaderProgram* getProgram() const { return mProgram; }
    uint32_t getSortKey() const { return mSortKey; }

    // Stores a copy of the value (size > 0) or borrows the caller's memory (size 0).
    void setShaderParam(const std::string& name, ShaderParamType type, int32_t count, const void* value,
                        uint32_t size);
    const std::vector<ShaderProgram::ShaderParam>& getShaderParams() const { return mParams; }
    // Hands the parameters to the program: bind-only lends their values for every full upload,
    // otherwise they are staged as the program's current values.
    void bindShaderParams(bool bindOnly);

private:
    void updateSortKey();

    std::atomic<int32_t> mRefCount{0};
    std::string mName;
    ShaderProgram* mProgram = nullptr;
    ShaderProgram* mResolvedProgram = nullptr;
    uint32_t mSortKey = 0;
    std::vector<ShaderProgram::ShaderParam> mParams;
};

} // namespace ZELK
