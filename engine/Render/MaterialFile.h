#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include <rapidjson/fwd.h>

#include "Render/RenderState.h"

namespace ZELK {

class ShaderProgram;

// A parsed ".mtl" material file: shaders and defines, render and sampler states, textures and
// parameter values. It creates the material's program; materials initialised from it share it.
class MaterialFile
{
public:
    struct VectorValue
    {
        uint32_t count = 4;
        float values[4] = {0, 0, 0, 0};
    };
    struct ColourValues
    {
        float values[4] = {0, 0, 0, 1};
    };

    // Reads and parses name + ".mtl" and creates its program; null when the file is missing or
    // not JSON. The caller owns the result.
    static MaterialFile* Create(const std::string& name);

    // Creates the program again from the shader names and the current defines.
    void reloadProgram();
    // Takes effect at the next reloadProgram.
    void setDefine(const std::string& name, bool on);

    // -1 for a texture the file does not list.
    int32_t getTextureUnit(const std::string& textureName) const;
    bool hasSamplerDesc(const std::string& key) const { return samplerDescs.count(key) != 0; }
    const SamplerState::SamplerDesc& getSamplerDesc(const std::string& key) const;

    std::string name;
    std::string vertexShader;
    std::string fragmentShader;
    int32_t renderLevel = 0;
    std::map<std::string, bool> defines;
    std::unordered_map<std::string, float> floats;
    std::unordered_map<std::string, int32_t> integers;
    std::unordered_map<std::string, VectorValue> vectors;
    std::unordered_map<std::string, ColourValues> colors;
    std::unordered_map<std::string, std::string> texturePaths;
    std::unordered_map<std::string, SamplerState::SamplerDesc> samplerDescs;
    std::unordered_map<std::string, int32_t> textureUnits;
    BlendDesc blendDesc;
    DepthStencilDesc depthStencilDesc;
    RasterizerDesc rasterizerDesc;
    ShaderProgram* program = nullptr; // owned by the shader program manager

private:
    MaterialFile();
    void parseRenderStates(const rapidjson::Value& states);
    void parseProperties(const rapidjson::Value& properties);
    static VectorValue getVector(const rapidjson::Value& value);
    // Creates the program and defines the file's name as a macro of it.
    void createProgram();
};

} // namespace ZELK
