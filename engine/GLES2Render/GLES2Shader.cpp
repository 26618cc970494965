#include "GLES2Render/GLES2Shader.h"

#include "GLES2Render/GLES2Api.h"
#include "Log/ErrorReport.h"
#include "Log/Log.h"
#include "Object/Exception.h"
#include "Object/Root.h"
#include "Resource/Archive.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ResourceGroupManager.h"
#include "Util/StringUtil.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZELK {

namespace {

bool startsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

bool readResourceText(const std::string& name, std::string& text)
{
    FileResourceManager* frm = FileResourceManager::Instance();
    DataStream* stream = frm ? frm->openResource(name.c_str()) : nullptr;
    if (!stream)
        return false;
    text = stream->getAsString().c_str();
    delete stream;
    return true;
}

std::string pureFileName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isDir(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

[[noreturn]] void raise(const String& message)
{
    ZELK_EXCEPT(message);
}

} // namespace

// Tells a missing shader file apart from a broken installation: one line with what the resource
// set-up holds.
void reportErrorDetail(const std::string& name)
{
    std::string line = "1|" + name + "|";
    ResourceGroupManager* groups = ResourceGroupManager::Instance();
    // The archives are those the resource groups hold.
    std::vector<const Archive*> archives, shaderArchives;
    std::string groupNames, shaderGroups, holderName;
    if (groups) {
        for (const String& g : groups->getResourceGroupNames()) {
            ResourceGroupManager::ResourceGroup* group = groups->getResourceGroup(g);
            groupNames += std::string(g.c_str()) + ",";
            if (!group)
                continue;
            bool holdsShaders = false;
            for (const Archive* a : group->locations) {
                if (std::find(archives.begin(), archives.end(), a) == archives.end())
                    archives.push_back(a);
                if (a->getName().find("shader") == String::npos)
                    continue;
                holdsShaders = true;
                if (std::find(shaderArchives.begin(), shaderArchives.end(), a) == shaderArchives.end())
                    shaderArchives.push_back(a);
            }
            if (holdsShaders)
                shaderGroups += std::string(g.c_str()) + ",";
        }
        if (ResourceGroupManager::ResourceGroup* holder = groups->findGroupOfResource(name.c_str(), true))
            holderName = holder->name.c_str();
    }
    for (const Archive* a : shaderArchives)
        line += std::string(a->getName().c_str()) + ",";
    line += ":" + std::to_string(archives.size()) + "|" + groupNames + "|" + shaderGroups + "|" + holderName +
            "|";
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd))
        line += cwd;
    line += "|";
    Root* root = Root::getSingletonPtr();
    std::string r = root ? root->getRootPath().c_str() : "";
    if (!r.empty() && (r.back() == '/' || r.back() == '\\'))
        r.pop_back();
    const std::string shaderDir = r + "/Media/ZelkCore/shader";
    line += r + "," + (isDir(r) ? "1" : "0") + (isDir(r + "/Media") ? "1" : "0") +
            (isDir(r + "/Media/ZelkCore") ? "1" : "0") + (isDir(shaderDir) ? "1" : "0") +
            (isFile(shaderDir + "/" + name) ? "1" : "0") + "|";
    if (DIR* dir = ::opendir((shaderDir + "/").c_str())) {
        while (dirent* e = ::readdir(dir)) {
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                line += std::string(e->d_name) + ",";
        }
        ::closedir(dir);
    }
    line += "|";
    reportError("%s", line.c_str());
    ZELK_LOG_ERROR("%s", line.c_str());
}

std::vector<std::string> splitShaderLines(const std::string& input)
{
    std::string text = input;
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

GLES2Shader::GLES2Shader(uint32_t type, const std::string& auxName, const std::string& fileName,
                         const char* source, bool tryMode)
    : Shader(type, auxName, fileName)
{
    setSource(fileName, source, tryMode);
    if (type == ST_VERTEX || type == ST_PIXEL) {
        // Stays 0 while the graphics API is switched off: creation fails then.
        ZELK_GL(mShaderId = glCreateShader(type == ST_VERTEX ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER));
        if (mShaderId == 0) {
            std::free(mSource);
            mSource = nullptr;
            raise(StringUtil::Format(type == ST_VERTEX ? "Create vertex Shader [%s] failed."
                                                       : "Create pixel Shader [%s] failed.",
                                     fileName.c_str()));
        }
        return;
    }
    raise(StringUtil::Format("Unknown shader type %d, create Shader [%s] failed.", int(type),
                             fileName.c_str()));
}

GLES2Shader::~GLES2Shader()
{
    if (mShaderId)
        ZELK_GL(glDeleteShader(mShaderId));
}

void GLES2Shader::setSource(const std::string& fileName, const char* text, bool tryMode)
{
    if (!tryMode) {
        mFileName = fileName;
        if (text) {
            std::free(mGivenText);
            mGivenText = strdup(text);
        }
        mCompilePending = true;
        mSourceStale = true;
        mIncludedOnce.clear();
        return;
    }
    if (fileName.empty() || text)
        return;
    const std::string oldName = mFileName;
    mFileName = fileName;
    mIncludedOnce.clear();
    if (tryCompileShader()) {
        mCompilePending = false;
    } else {
        mFileName = oldName;
        mIncludedOnce.clear();
        mCompilePending = true;
    }
}

void GLES2Shader::setDebugLabel(const std::string& text)
{
    if (hasObjectLabel())
        glObjectLabel(GL_SHADER, mShaderId, GLsizei(text.size()), text.c_str());
}

void GLES2Shader::processLine(const std::string& line, int depth, int& section, std::string& includeName,
                              const std::string& versionLine, std::string& out)
{
    if (line[0] == '#' && line.find("#version") != std::string::npos) {
        if (!versionLine.empty() && depth == 1)
            out += line + "\n";
        return;
    }
    if (line[0] == '#' && line.find("#pragma once") != std::string::npos) {
        addIncludedOnce(includeName);
        return;
    }
    if (line == "[ALL]" || line == "[VS]" || line == "[PS]") {
        section = line == "[ALL]" ? 2 : line == "[VS]" ? 0 : 1;
        return;
    }
    if (depth > 1 && section != 2 && section != int(mType))
        return;
    if (startsWith(line, "#include \"")) {
        const size_t begin = 10;
        const size_t end = line.find('"', begin);
        includeName = line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (isIncludedOnce(includeName))
            return;
        if (depth >= kMaxIncludeDepth)
            raise(StringUtil::Format("Shader include nested too deep (a cycle?): [%s]", includeName.c_str()));
        std::string text;
        if (!readResourceText(pureFileName(includeName), text)) {
            reportErrorDetail(includeName);
            raise(StringUtil::Format("Shader include file doesn't exist: [%s]", includeName.c_str()));
        }
        for (const std::string& inner : splitShaderLines(text))
            processLine(inner, depth + 1, section, includeName, versionLine, out);
        return;
    }
    out += line + "\n";
}

void GLES2Shader::buildSource()
{
    if (mGivenText) {
        setSourceText(mGivenText, uint32_t(std::strlen(mGivenText)));
        mSourceStale = false;
        return;
    }
    if (mFileName.empty())
        raise("GLES2Shader::create: Create Shader failed. filename is empty!");
    std::string text;
    if (!readResourceText(mFileName, text)) {
        reportErrorDetail(mFileName);
        raise(StringUtil::Format("Shader file isn't exist. [%s]", mFileName.c_str()));
    }
    int section = int(mType);
    std::string includeName = mFileName;
    std::string versionLine;
    std::string out;
    for (const std::string& line : splitShaderLines(text)) {
        const bool becomesVersion = versionLine.empty() && line.find("#version") != std::string::npos;
        if (becomesVersion)
            versionLine = line;
        processLine(line, 1, section, includeName, versionLine, out);
        if (becomesVersion) {
            for (const auto& macro : mMacros) {
                out += "#define " + macro.first + " ";
                if (macro.second != -1)
                    out += std::to_string(macro.second);
                out += "\n";
            }
        }
    }
    setSourceText(out.c_str(), uint32_t(out.size()));
    mSourceStale = false;
}

void GLES2Shader::uploadAndCompile()
{
    if (graphicsApiDisabled) {
        mCompiledSinceLink = true;
        return;
    }
    const GLchar* source = mSource ? mSource : "";
    glShaderSource(mShaderId, 1, &source, nullptr);
    glCompileShader(mShaderId);
    mCompiledSinceLink = true;
}

std::string GLES2Shader::infoLog() const
{
    GLint length = 0;
    glGetShaderiv(mShaderId, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(length) + 1, '\0');
    glGetShaderInfoLog(mShaderId, length + 1, nullptr, &log[0]);
    log.resize(std::strlen(log.c_str()));
    return log;
}

void GLES2Shader::compile()
{
    if (!mCompilePending)
        return;
    if (mSourceStale)
        buildSource();
    uploadAndCompile();
    GLint status = GL_TRUE;
    ZELK_GL(glGetShaderiv(mShaderId, GL_COMPILE_STATUS, &status));
    if (status != GL_TRUE) {
        const std::string log = infoLog();
        if (mFileName.empty())
            raise(StringUtil::Format("Compile Shader Error: \n%s", log.c_str()));
        raise(StringUtil::Format("Compile Shader [%s] Error: \n%s", mFileName.c_str(), log.c_str()));
    }
    mCompilePending = false;
}

bool GLES2Shader::tryCompileShader()
{
    std::string previous;
    const bool hadSource = mSource != nullptr;
    if (hadSource)
        previous.assign(mSource, mSourceLength ? mSourceLength - 1 : 0);
    try {
        buildSource();
    } catch (const Exception&) {
        if (hadSource)
            setSourceText(previous.c_str(), uint32_t(previous.size()));
        mSourceStale = false;
        return false;
    }
    uploadAndCompile();
    GLint status = GL_TRUE;
    ZELK_GL(glGetShaderiv(mShaderId, GL_COMPILE_STATUS, &status));
    if (status == GL_TRUE) {
        ZELK_LOG_DEBUG("Try Compile Shader[ %s ] Successful", mFileName.c_str());
        return true;
    }
    const std::string log = infoLog();
    if (mFileName.empty())
        ZELK_LOG_ERROR("Compile Shader Error: \n%s", log.c_str());
    else
        ZELK_LOG_ERROR("Compile Shader [%s] Error: \n%s", mFileName.c_str(), log.c_str());
    if (hadSource) {
        setSourceText(previous.c_str(), uint32_t(previous.size()));
        mSourceStale = false;
    }
    return false;
}

} // namespace ZELK
