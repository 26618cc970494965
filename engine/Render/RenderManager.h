#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Util/Singleton.h"

namespace ZELK {

class Material;

// Hands out materials made from named templates. A template is a JSON file of render states,
// samplers, textures, the shader, shader parameters and the render queue; it is read once, at the
// first request for its name, and every request gets a clone of it. Reading is forgiving: each
// problem is logged and skipped, only a file that cannot be opened or parsed gives no template.
class RenderManager : public Singleton<RenderManager>
{
public:
    RenderManager() = default;
    ~RenderManager() override;

    // A new material (one reference, the caller's) cloned from the template, named instanceName or,
    // when that is empty, the template name followed by a number; null when the template does not
    // load (the next request tries again).
    Material* createFromTemplate(const std::string& templateName, const std::string& instanceName);
    // A material (one reference) built from the template file; null when the file cannot be opened
    // or parsed.
    Material* LoadMaterialTemplate(const std::string& templateName);

private:
    std::string nextName(const std::string& base);

    std::map<std::string, Material*> mTemplates;
    uint64_t mNameCounter = 0;
};

} // namespace ZELK
