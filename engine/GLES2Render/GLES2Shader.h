#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Render/ShaderProgram.h"

namespace ZELK {

// One GL shader object. Its source is built by the engine's own preprocessor: included files are
// inserted (once for those that say "#pragma once"), "[ALL]", "[VS]" and "[PS]" sections of
// included files pick lines per stage, and the macros follow the "#version" line as "#define"s.
class GLES2Shader : public Shader
{
public:
    // Raises when no GL shader object can be created.
    GLES2Shader(uint32_t type, const std::string& auxName, const std::string& fileName, const char* source,
                bool tryMode);
    ~GLES2Shader() override;

    void compile() override;
    bool tryCompileShader() override;
    void setSource(const std::string& fileName, const char* text, bool tryMode) override;
    void setDebugLabel(const std::string& text) override;

    uint32_t getShaderId() const { return mShaderId; }

    // Includes nest at most this deep; deeper means a cycle among files without "#pragma once".
    static constexpr int kMaxIncludeDepth = 32;

private:
    void buildSource();
    void processLine(const std::string& line, int depth, int& section, std::string& includeName,
                     const std::string& versionLine, std::string& out);
    void uploadAndCompile();
    std::string infoLog() const;

    uint32_t mShaderId = 0;
    bool mSourceStale = true;
};

// Splits shader text into lines: a leading byte-order mark is dropped, CR LF becomes LF and empty
// lines are left out.
std::vector<std::string> splitShaderLines(const std::string& text);

} // namespace ZELK
