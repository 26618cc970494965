#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ZELK {

class Shader;
class ShaderProgram;
struct FileChangeEvent;

// Owns every shader object and program of the engine. Reads the engine's program list
// ("ShaderDefine.json"), creates programs from stage files, defines or source text, shares stage
// objects through a cache keyed by file (plus defines, or the digest of the text), warms programs
// up a few per frame and rebuilds shaders whose files changed. It creates GPU objects only through
// the renderer's factories.
class ShaderProgramManager
{
public:
    static constexpr const char* kDefineFileName = "ShaderDefine.json";

    ShaderProgramManager();
    virtual ~ShaderProgramManager();
    ShaderProgramManager(const ShaderProgramManager&) = delete;
    ShaderProgramManager& operator=(const ShaderProgramManager&) = delete;

    static ShaderProgramManager* getSingletonPtr();

    // Makes `id` the current program of the graphics API; false when it already was.
    virtual bool useProgram(uint32_t id) = 0;

    // Finds the engine's program list and loads it, clearing first. Raises when it is missing.
    void initialize();
    // Reads a program list and applies it; false when no stream opens for the name.
    bool loadFromFile(const std::string& file, bool clearFirst);
    // Applies a program list given as JSON text.
    void updateShaderProgram(const std::string& jsonText);

    ShaderProgram* findShaderProgram(const std::string& name) const;
    // As findShaderProgram, but a missing name is reported and logged; the result may be null.
    ShaderProgram* getShaderProgram(const std::string& name) const;

    ShaderProgram* createShaderProgram(const std::string& name, const std::string& vsFile,
                                       const std::string& psFile);
    ShaderProgram* createShaderProgramWithDefines(const std::string& vsFile, const std::string& psFile,
                                                  const std::map<std::string, bool>& defines);
    ShaderProgram* createShaderProgramFromSource(const std::string& name, const std::string& vsSource,
                                                 const std::string& psSource);
    bool addShaderProgramFromSource(const std::string& name, const std::string& vsSource,
                                    const std::string& psSource);

    void setProgramMacro(const std::string& programName, const std::string& macro, int32_t value);
    void removeProgramMacro(const std::string& programName, const std::string& macro);
    void setMacroForAllShaders(const std::string& macro, int32_t value);
    void removeMacroForAllShaders(const std::string& macro);

    // The first given name is prepared first.
    void setDelayHandleShaderQueue(const std::vector<std::string>& names);
    // Prepares queued programs within a budget of about 100 ms.
    void delayHandleShaderQueue();
    void updateAllFileShaders();
    void onShaderFileChanged(const std::string& fileName, const std::string& folder, bool tryMode);
    // Watches the engine root's resource folder and rebuilds shaders whose files change on disk.
    void setStartMonitorShader();
    static void onResourceMonitorEvent(const FileChangeEvent* event);
    void clear();

    const std::map<std::string, ShaderProgram*>& getPrograms() const { return mPrograms; }
    Shader* findShader(const std::string& key) const;
    size_t pendingCount() const { return mPendingPrograms.size(); }

private:
    void probeHardwareSkinning();
    Shader* cachedOrNewShader(const std::string& key, uint32_t type, const std::string& fileName,
                              const char* source);
    ShaderProgram* newProgram(const std::string& name, Shader* vs, Shader* ps);
    void retargetStage(ShaderProgram* program, uint32_t stage, const std::string& file);
    void invalidateProgramsUsingFile(const std::string& fileName);

    std::map<std::string, ShaderProgram*> mPrograms;
    std::map<std::string, Shader*> mShaders;
    uint32_t mNextProgramId = 0;
    // Where the engine's program list was found.
    std::string mDefinePath;
    std::vector<std::string> mPendingPrograms;
};

} // namespace ZELK
