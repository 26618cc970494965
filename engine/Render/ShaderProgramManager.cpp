#include "Render/ShaderProgramManager.h"

#include "Log/ErrorReport.h"
#include "Log/Log.h"
#include "Object/Exception.h"
#include "Object/Root.h"
#include "Render/Renderer.h"
#include "Render/ShaderProgram.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ResourceMonitor.h"
#include "Util/MD5.h"
#include "Util/StringUtil.h"
#include "Util/Timer.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <sys/stat.h>

namespace ZELK {

namespace {
ShaderProgramManager* g_manager = nullptr;
bool g_retargetFailureReported = false;

const char* const kEnginePath = "../engine-core/res/Media/ZelkCore/shader/";
const char* const kMediaPath = "../Media/ZelkCore/shader/";

bool fileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The enabled defines in map order, joined with '#'.
std::string definesKey(const std::map<std::string, bool>& defines)
{
    std::string key;
    bool first = true;
    for (const auto& d : defines) {
        if (!d.second)
            continue;
        if (!first)
            key += '#';
        key += d.first;
        first = false;
    }
    return key;
}

std::string md5Hex(const std::string& text)
{
    return MD5(text.data(), static_cast<uint32_t>(text.size())).toString().c_str();
}

[[noreturn]] void raise(const std::string& message)
{
    ZELK_EXCEPT(String(message.c_str()));
}
} // namespace

ShaderProgramManager::ShaderProgramManager()
{
    g_manager = this;
    probeHardwareSkinning();
    try {
        initialize();
    } catch (...) {
        // Leave nothing behind that points at a manager that was never built.
        clear();
        g_manager = nullptr;
        throw;
    }
}

ShaderProgramManager::~ShaderProgramManager()
{
    clear();
    if (g_manager == this)
        g_manager = nullptr;
}

ShaderProgramManager* ShaderProgramManager::getSingletonPtr()
{
    return g_manager;
}

void ShaderProgramManager::probeHardwareSkinning()
{
    const char* const probe = "tesselator_skin.vs";
    Shader* shader = Renderer::getSingletonPtr()->createShader(ST_VERTEX, "", probe, nullptr, false);
    if (shader) {
        mShaders[probe] = shader;
        return;
    }
    if (Root* root = Root::getSingletonPtr())
        root->render.hardwareSkinning = false;
    ZELK_LOG_DEBUG("This rendor can't support hardawre skinned mesh. [%s]", probe);
}

void ShaderProgramManager::initialize()
{
    std::string path = std::string(kEnginePath) + kDefineFileName;
    if (!fileExists(path)) {
        FileResourceManager* frm = FileResourceManager::Instance();
        path = frm ? frm->findLocalResourcePath(path.c_str()).c_str() : "";
        if (path.empty()) {
            path = std::string(kMediaPath) + kDefineFileName;
            if (!fileExists(path))
                raise(
                    StringUtil::Format("ShaderProgramManager::initialize: %s file not found", kDefineFileName)
                        .c_str());
        }
    }
    mDefinePath = path;
    loadFromFile(path, true);
}

bool ShaderProgramManager::loadFromFile(const std::string& file, bool clearFirst)
{
    if (clearFirst)
        clear();
    FileResourceManager* frm = FileResourceManager::Instance();
    if (!frm)
        return false;
    DataStream* stream = frm->openResourceStream(file.c_str());
    if (!stream)
        stream = frm->openResource(file.c_str());
    if (!stream)
        return false;
    std::string text = stream->getAsString().c_str();
    delete stream;
    updateShaderProgram(text);
    return true;
}

void ShaderProgramManager::updateShaderProgram(const std::string& jsonText)
{
    size_t start = 0;
    if (jsonText.size() > 2 && static_cast<unsigned char>(jsonText[0]) == 0xEF &&
        static_cast<unsigned char>(jsonText[1]) == 0xBB && static_cast<unsigned char>(jsonText[2]) == 0xBF)
        start = 3;
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(jsonText.c_str() + start, jsonText.size() - start);
    if (doc.HasParseError())
        raise("ShaderProgramManager::loadFromFile: The ShaderDefine file content is invalid.");
    if (doc.IsObject() && doc.HasMember("ShderDefineGroup")) {
        const rapidjson::Value& group = doc["ShderDefineGroup"];
        if (!group.IsObject()) {
            ZELK_LOG_ERROR("ShderDefineGroup is not an object");
        } else {
            for (auto it = group.MemberBegin(); it != group.MemberEnd(); ++it) {
                const std::string name(it->name.GetString(), it->name.GetStringLength());
                const rapidjson::Value& entry = it->value;
                if (!entry.IsObject() || !entry.HasMember("shader") || !entry["shader"].IsObject() ||
                    !entry["shader"].HasMember("vs") || !entry["shader"]["vs"].IsString() ||
                    !entry["shader"].HasMember("ps") || !entry["shader"]["ps"].IsString()) {
                    ZELK_LOG_ERROR("ShaderDefine entry [%s] has no shader.vs and shader.ps texts",
                                   name.c_str());
                    continue;
                }
                const std::string vs = entry["shader"]["vs"].GetString();
                const std::string ps = entry["shader"]["ps"].GetString();
                if (!mPrograms.count(name)) {
                    createShaderProgram(name, vs, ps);
                } else {
                    ShaderProgram* program = getShaderProgram(name);
                    retargetStage(program, ST_VERTEX, vs);
                    retargetStage(program, ST_PIXEL, ps);
                }
            }
        }
    }
    Root* root = Root::getSingletonPtr();
    if (root && root->render.lowEndActorLighting) {
        for (const char* name : {"StaticMeshForActorLow", "SkinedMeshForActorLow"})
            if (ShaderProgram* program = getShaderProgram(name))
                program->setMacro("LIGHT_LOW_STATIC_SKINNED", -1);
    }
}

ShaderProgram* ShaderProgramManager::findShaderProgram(const std::string& name) const
{
    auto it = mPrograms.find(name);
    return it == mPrograms.end() ? nullptr : it->second;
}

ShaderProgram* ShaderProgramManager::getShaderProgram(const std::string& name) const
{
    if (ShaderProgram* program = findShaderProgram(name))
        return program;
    // The program list goes with the report, so the host can see what was defined.
    reportErrorWithFile(mDefinePath.c_str(),
                        "ShaderProgramManager::getShaderPrograme: no found shaderprograme:[%s]",
                        name.c_str());
    ZELK_LOG_ERROR("ShaderProgramManager::getShaderPrograme: no found shaderprograme:[%s]", name.c_str());
    return nullptr;
}

Shader* ShaderProgramManager::findShader(const std::string& key) const
{
    auto it = mShaders.find(key);
    return it == mShaders.end() ? nullptr : it->second;
}

Shader* ShaderProgramManager::cachedOrNewShader(const std::string& key, uint32_t type,
                                                const std::string& fileName, const char* source)
{
    if (Shader* shader = findShader(key))
        return shader;
    Shader* shader = Renderer::getSingletonPtr()->createShader(type, "", fileName, source, false);
    if (shader)
        mShaders[key] = shader;
    return shader;
}

ShaderProgram* ShaderProgramManager::newProgram(const std::string& name, Shader* vs, Shader* ps)
{
    ShaderProgram* program = Renderer::getSingletonPtr()->createShaderProgram(mNextProgramId, name);
    ++mNextProgramId;
    if (!program)
        raise("Error in create shader program: " + name);
    program->attachShader(vs);
    program->attachShader(ps);
    mPrograms.emplace(name, program);
    return program;
}

ShaderProgram* ShaderProgramManager::createShaderProgram(const std::string& name, const std::string& vsFile,
                                                         const std::string& psFile)
{
    Shader* vs = cachedOrNewShader(vsFile, ST_VERTEX, vsFile, nullptr);
    if (!vs)
        raise("Error in create vs file: " + vsFile);
    Shader* ps = cachedOrNewShader(psFile, ST_PIXEL, psFile, nullptr);
    if (!ps)
        raise("Error in create ps file: " + psFile);
    return newProgram(name, vs, ps);
}

ShaderProgram*
ShaderProgramManager::createShaderProgramWithDefines(const std::string& vsFile, const std::string& psFile,
                                                     const std::map<std::string, bool>& defines)
{
    const std::string defs = definesKey(defines);
    Shader* stages[2] = {nullptr, nullptr};
    const std::string files[2] = {vsFile, psFile};
    for (uint32_t stage = 0; stage < 2; ++stage) {
        const std::string key = files[stage] + "#" + defs;
        Shader* shader = findShader(key);
        if (!shader) {
            shader = Renderer::getSingletonPtr()->createShader(stage, "", files[stage], nullptr, false);
            if (!shader)
                raise((stage == ST_VERTEX ? "Error in create vs file: " : "Error in create ps file: ") +
                      files[stage]);
            for (const auto& d : defines)
                if (d.second)
                    shader->setMacro(d.first, -1);
            mShaders[key] = shader;
        }
        stages[stage] = shader;
    }
    return newProgram(vsFile + "#" + psFile + "#" + defs, stages[0], stages[1]);
}

ShaderProgram* ShaderProgramManager::createShaderProgramFromSource(const std::string& name,
                                                                   const std::string& vsSource,
                                                                   const std::string& psSource)
{
    Shader* vs = cachedOrNewShader(md5Hex(vsSource), ST_VERTEX, "", vsSource.c_str());
    if (!vs)
        raise("Error in create vs shader: " + vsSource);
    Shader* ps = cachedOrNewShader(md5Hex(psSource), ST_PIXEL, "", psSource.c_str());
    if (!ps)
        raise("Error in create ps file: " + psSource);
    return newProgram(name, vs, ps);
}

bool ShaderProgramManager::addShaderProgramFromSource(const std::string& name, const std::string& vsSource,
                                                      const std::string& psSource)
{
    if (!mPrograms.count(name))
        createShaderProgramFromSource(name, vsSource, psSource);
    return true;
}

void ShaderProgramManager::retargetStage(ShaderProgram* program, uint32_t stage, const std::string& file)
{
    Shader* shader = findShader(file);
    if (!shader) {
        shader = Renderer::getSingletonPtr()->createShader(stage, "", file, nullptr, false);
        if (!shader) {
            if (!g_retargetFailureReported) {
                g_retargetFailureReported = true;
                reportErrorWithFile(Log::getLogFilePath().c_str(), "Error in create shader file: [%s]",
                                    file.c_str());
                ZELK_LOG_ERROR("Error in create shader file: [%s]", file.c_str());
            }
            return;
        }
        mShaders[file] = shader;
    }
    program->detachShader(stage);
    program->attachShader(shader);
    if (!file.empty()) {
        shader->setSource(file, nullptr, false);
        program->invalidateLink();
    }
}

void ShaderProgramManager::setProgramMacro(const std::string& programName, const std::string& macro,
                                           int32_t value)
{
    if (ShaderProgram* program = findShaderProgram(programName))
        program->setMacro(macro, value);
}

void ShaderProgramManager::removeProgramMacro(const std::string& programName, const std::string& macro)
{
    if (ShaderProgram* program = findShaderProgram(programName))
        program->removeMacro(macro);
}

void ShaderProgramManager::setMacroForAllShaders(const std::string& macro, int32_t value)
{
    for (auto& s : mShaders)
        s.second->setMacro(macro, value);
    updateAllFileShaders();
}

void ShaderProgramManager::removeMacroForAllShaders(const std::string& macro)
{
    for (auto& s : mShaders)
        s.second->removeMacro(macro);
    updateAllFileShaders();
}

void ShaderProgramManager::setDelayHandleShaderQueue(const std::vector<std::string>& names)
{
    mPendingPrograms.assign(names.rbegin(), names.rend());
}

void ShaderProgramManager::delayHandleShaderQueue()
{
    if (mPendingPrograms.empty())
        return;
    const Timer* timer = Timer::instance();
    const uint64_t start = timer ? timer->getMilliseconds() : 0;
    while (!mPendingPrograms.empty()) {
        const uint32_t elapsed = timer ? static_cast<uint32_t>(timer->getMilliseconds() - start) : 0;
        if (elapsed >= 100)
            break;
        const std::string name = mPendingPrograms.back();
        // A name that names no program is dropped so the queue never stalls on it.
        mPendingPrograms.pop_back();
        if (ShaderProgram* program = findShaderProgram(name))
            program->prepare();
    }
}

void ShaderProgramManager::setStartMonitorShader()
{
    ResourceMonitor* monitor = ResourceMonitor::Instance();
    Root* root = Root::getSingletonPtr();
    if (!monitor || !root)
        return;
    monitor->start(root->getRootPath(), ResourceGroupManager::Instance());
    for (const char* ext : {"vs", "ps", "fs", "glsl"})
        monitor->addListener(ext, &ShaderProgramManager::onResourceMonitorEvent);
}

void ShaderProgramManager::onResourceMonitorEvent(const FileChangeEvent* event)
{
    ShaderProgramManager* manager = getSingletonPtr();
    if (!manager || (event->type != FCT_RENAMED && event->type != FCT_MODIFIED))
        return;
    manager->onShaderFileChanged(event->fileName.c_str(), event->location.c_str(), true);
}

void ShaderProgramManager::updateAllFileShaders()
{
    for (auto& s : mShaders)
        s.second->setSource(s.second->getFileName(), nullptr, false);
    for (auto& p : mPrograms)
        p.second->invalidateLink();
}

void ShaderProgramManager::invalidateProgramsUsingFile(const std::string& fileName)
{
    for (auto& p : mPrograms) {
        for (uint32_t stage = 0; stage < 2; ++stage) {
            Shader* shader = p.second->getShader(stage);
            if (shader && shader->getFileName() == fileName) {
                p.second->invalidateLink();
                break;
            }
        }
    }
}

void ShaderProgramManager::onShaderFileChanged(const std::string& fileName, const std::string& folder,
                                               bool tryMode)
{
    const size_t headers = folder.find("headers");
    const bool header = fileName.size() >= 5 && fileName.compare(fileName.size() - 5, 5, ".glsl") == 0 &&
                        folder.find("shader/headers") != std::string::npos;
    if (header && headers != std::string::npos) {
        std::string key = folder.substr(headers);
        if (!key.empty() && key.back() != '/' && key.back() != '\\')
            key += '\\';
        key += fileName;
        std::replace(key.begin(), key.end(), '\\', '/');
        for (auto& s : mShaders) {
            if (!s.second->isIncludedOnce(key))
                continue;
            s.second->setSource(s.second->getFileName(), nullptr, tryMode);
            invalidateProgramsUsingFile(s.second->getFileName());
        }
        return;
    }
    for (auto& s : mShaders)
        if (s.second->getFileName() == fileName)
            s.second->setSource(fileName, nullptr, tryMode);
    invalidateProgramsUsingFile(fileName);
}

void ShaderProgramManager::clear()
{
    for (auto& p : mPrograms)
        delete p.second;
    mPrograms.clear();
    for (auto& s : mShaders)
        delete s.second;
    mShaders.clear();
}

} // namespace ZELK
