#include "Resource/ResourceMD5Maker.h"

#include "Log/Log.h"
#include "Resource/ResourceMD5MakerState.h"
#include "Util/MD5.h"
#include "Util/PathUtil.h"
#include "Util/StringUtil.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace ZELK {

namespace {

const char* const kPackerSkippedExtensions[] = {"zip", "rar", "md5"};
const char* const kPackerSkippedFolders[] = {"tools", "Logic", ".meta", ".svn", ".git", ".vs", ".idea"};
const char* const kArtResourceExtensions[] = {"png",  "jpg",    "bmp",  "tga",  "ico", "mesh",
                                              "anim", "effect", "skin", "skel", "mp3", "mp4"};
const char* const kToolsConfigSuffixes[] = {"1", "_v", "_m"};

template <size_t N> bool isOneOf(const String& text, const char* const (&table)[N])
{
    return std::any_of(std::begin(table), std::end(table), [&](const char* entry) { return text == entry; });
}

bool endsWithSeparator(const String& path)
{
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

String withSeparator(const String& path)
{
    return endsWithSeparator(path) ? path : path + "/";
}

// The lower-case text after the last '.' of the file's own name.
String lowerExtension(const String& path)
{
    String ext = PathUtil::GetFileExt(PathUtil::GetPureFilename(path));
    StringUtil::ToLowerCase(ext);
    return ext;
}

bool readWholeFile(const String& path, String& text)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes the text and reports whether every byte reached the file.
bool writeWholeFile(const String& path, const String& text)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return static_cast<bool>(out);
}

// The name a "logic_version" file gives: one plain file name once surrounding blanks and line
// ends are trimmed, never a path.
bool isPlainFileName(const String& name)
{
    return PathUtil::IsContainedRelativePath(name) && name != "." &&
           name.find_first_of("/\\") == String::npos;
}

} // namespace

ResourceMD5Maker::State& ResourceMD5Maker::state()
{
    static State s;
    return s;
}

// --- job bracket ------------------------------------------------------------------------------

bool ResourceMD5Maker::beginJob()
{
    State& s = state();
    bool idle = false;
    if (!s.busy.compare_exchange_strong(idle, true))
        return false;
    s.failed = false;
    s.fileCount = 0;
    s.progress = 0.0f;
    s.batch = std::make_shared<UploadBatch>();
    {
        std::lock_guard<std::mutex> lock(s.resultLock);
        s.lastZipPath.clear();
    }
    s.rootPath.clear();
    s.gameResConfig.clear();
    s.zippedFiles.clear();
    s.failedUploads.clear();
    s.toolsResConfig.clear();
    s.knownObjects.clear();
    s.zip.reset();
    return true;
}

void ResourceMD5Maker::endJob()
{
    State& s = state();
    {
        std::lock_guard<std::mutex> lock(s.zipLock);
        // A failed job leaves no archive behind; a stopped one keeps what it added so far.
        if (s.zip && s.failed)
            s.zip->discard();
        s.zip.reset();
    }
    s.objectPrefix.clear();
    s.cancel = false;
    s.busy = false;
}

bool ResourceMD5Maker::failJob(const char* format, ...)
{
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    ZELK_LOG_ERROR("ResourceMD5Maker: %s", message);
    state().failed = true;
    return false;
}

namespace {
// Ends the job on every way out of a pipeline.
struct JobScope
{
    void (*end)();
    ~JobScope() { end(); }
};
} // namespace

// --- polling ----------------------------------------------------------------------------------

float ResourceMD5Maker::getProgress()
{
    return state().progress.load(std::memory_order_acquire);
}

bool ResourceMD5Maker::isPacking()
{
    return state().busy && !state().cancel;
}

bool ResourceMD5Maker::hasFailed()
{
    return state().failed;
}

void ResourceMD5Maker::cancelJob()
{
    if (state().busy)
        state().cancel = true;
}

String ResourceMD5Maker::getLastZipPath()
{
    std::lock_guard<std::mutex> lock(state().resultLock);
    return state().lastZipPath;
}

String ResourceMD5Maker::getLastZipMD5()
{
    return getFileMD5(getLastZipPath());
}

uint32_t ResourceMD5Maker::getPackedFileCount()
{
    return state().fileCount;
}

void ResourceMD5Maker::clearLastZip()
{
    {
        std::lock_guard<std::mutex> lock(state().resultLock);
        state().lastZipPath.clear();
    }
    state().progress = 0.0f;
}

void ResourceMD5Maker::setProgress(float value, float scale)
{
    state().progress.store(scale != 100.0f ? value * scale * 0.01f : value, std::memory_order_release);
}

String ResourceMD5Maker::getFileMD5(const String& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in)
        return String();
    return MD5(in).toString();
}

String ResourceMD5Maker::relativeName(const String& path)
{
    const String& root = state().rootPath;
    return path.size() >= root.size() ? path.substr(root.size()) : String();
}

// --- pipelines --------------------------------------------------------------------------------

void ResourceMD5Maker::processGameFolder(const String& folder, const String& gameName, uint32_t,
                                         const String& outputFolder, bool uploadEnabled)
{
    State& s = state();
    if (s.busy || s.cancel || !beginJob())
        return;
    JobScope scope{&ResourceMD5Maker::endJob};
    s.uploadEnabled = uploadEnabled;
    s.rootPath = withSeparator(PathUtil::SimplifyPath(withSeparator(folder) + gameName + "/"));

    checkLogicVersionFiles();
    loadToolsResConfig();
    loadNonDynamicFolders();
    StringVector files;
    collectGameFiles(files);
    if (files.empty())
        return;

    String zipPath;
    if (!outputFolder.empty()) {
        const String out = withSeparator(outputFolder);
        if (!PathUtil::IsDirExist(out))
            PathUtil::CreateDir(out);
        zipPath = out + gameName + ".zip";
    } else {
        zipPath = s.rootPath + gameName + ".zip";
    }
    s.zip = std::make_unique<libzippp::ZipArchive>(zipPath.c_str());
    if (!s.zip->open(libzippp::ZipArchive::New)) {
        failJob("cannot create the archive %s", zipPath.c_str());
        return;
    }

    StringVector uploadPaths;
    StringVector uploadKeys;
    const size_t n = files.size();
    for (size_t i = 0; i < n; ++i) {
        if (s.cancel)
            return;
        const String& file = files[i];
        const String ext = lowerExtension(file);
        if (isOneOf(ext, kPackerSkippedExtensions))
            continue;
        s.progress = float(i - uploadPaths.size()) * 9.999999f / float(n);
        if (isNonDynamicPath(file) || !isOneOf(ext, kArtResourceExtensions)) {
            if (!addFileToZip(file))
                return;
            continue;
        }
        String md5;
        String relName;
        if (getArtFileInfo(file, md5, relName)) {
            uploadPaths.push_back(file);
            uploadKeys.push_back(md5);
        }
    }

    processAllArtResource(uploadPaths, uploadKeys);
    if (s.cancel)
        return;
    settleFailedUploads();
    if (!s.failedUploads.empty()) {
        std::printf("Followings are file that upload failed: \n");
        for (const auto& [value, paths] : s.failedUploads)
            for (const String& path : paths)
                std::printf("\t %s \n", path.c_str());
        std::fflush(stdout);
        failJob("%zu art resources could not be uploaded; nothing is published", s.failedUploads.size());
        return;
    }

    setProgress(100, 85);
    if (!writeGameResConfig())
        return;
    setProgress(100, 90);
    if (!finishPacking(zipPath))
        return;
    setProgress(100, 100);
}

int ResourceMD5Maker::packGameFolder(const String& folder, const String& gameName, uint32_t,
                                     const String& outputFolder)
{
    State& s = state();
    if (s.busy)
        return PACK_BUSY;
    if (s.cancel)
        return PACK_STOPPED;
    if (!beginJob())
        return PACK_BUSY;
    JobScope scope{&ResourceMD5Maker::endJob};
    s.rootPath = withSeparator(folder) + gameName + "/";
    const String out = withSeparator(outputFolder);
    if (out == s.rootPath)
        return PACK_OUTPUT_IS_ROOT;
    if (!PathUtil::IsDirExist(out))
        PathUtil::CreateDir(out);
    const String zipPath = out + gameName + ".zip";
    s.zip = std::make_unique<libzippp::ZipArchive>(zipPath.c_str());
    if (!s.zip->open(libzippp::ZipArchive::New)) {
        failJob("cannot create the archive %s", zipPath.c_str());
        return PACK_ARCHIVE_FAILED;
    }

    checkLogicVersionFiles();
    StringVector files;
    collectGameFiles(files);
    StringVector kept;
    for (size_t i = 0; i < files.size(); ++i) {
        s.progress = float(i) * 10.0f / float(files.size());
        if (!isOneOf(lowerExtension(files[i]), kPackerSkippedExtensions))
            kept.push_back(files[i]);
    }
    if (kept.empty())
        return PACK_NOTHING;

    // The checksum list is added like the other files, below.
    if (!writeChecksums(kept))
        return PACK_ARCHIVE_FAILED;
    kept.push_back(s.rootPath + "checksums.md5");
    const size_t m = kept.size();
    for (size_t i = 0; i < m; ++i) {
        s.progress = 10.0f + float(i) * 80.0f / float(m);
        if (s.cancel)
            return PACK_STOPPED;
        if (PathUtil::IsFileExist(kept[i]) && !addFileToZip(kept[i]))
            return PACK_ARCHIVE_FAILED;
    }
    {
        std::lock_guard<std::mutex> lock(s.zipLock);
        const int error = s.zip->close();
        s.zip.reset();
        if (error != 0) {
            failJob("cannot write the archive %s (libzip error %d)", zipPath.c_str(), error);
            return PACK_ARCHIVE_FAILED;
        }
    }
    {
        std::lock_guard<std::mutex> lock(s.resultLock);
        s.lastZipPath = zipPath;
    }
    setProgress(100, 100);
    return PACK_OK;
}

// --- steps ------------------------------------------------------------------------------------

bool ResourceMD5Maker::addFileToZip(const String& path)
{
    State& s = state();
    if (s.cancel)
        return true;
    const String name = relativeName(path);
    {
        std::lock_guard<std::mutex> lock(s.zipLock);
        if (!s.zip || !s.zip->addFile(name.c_str(), path.c_str()))
            return failJob("cannot add %s to the archive", path.c_str());
    }
    std::lock_guard<std::mutex> lock(s.zippedLock);
    s.zippedFiles.insert(path);
    return true;
}

bool ResourceMD5Maker::writeChecksums(const StringVector& paths)
{
    State& s = state();
    const String listPath = s.rootPath + "checksums.md5";
    String text;
    for (const String& path : paths) {
        const String md5 = getFileMD5(path);
        if (md5.empty())
            continue;
        text += md5 + " *" + relativeName(path) + "\n";
    }
    s.fileCount = static_cast<uint32_t>(paths.size());
    if (!writeWholeFile(listPath, text))
        return failJob("cannot write the checksum list %s", listPath.c_str());
    return addFileToZip(listPath);
}

bool ResourceMD5Maker::writeGameResConfig()
{
    State& s = state();
    for (const auto& [name, value] : s.toolsResConfig)
        s.gameResConfig.emplace(name, value);
    if (s.gameResConfig.empty())
        return true;
    const String path = s.rootPath + "game_res_config.txt";
    String text;
    for (const auto& [name, value] : s.gameResConfig)
        text += name + "=" + value + "\r\n";
    if (!writeWholeFile(path, text))
        return failJob("cannot write the resource list %s", path.c_str());
    const String toolsCopy = getToolsResConfigPath(s.toolsConfigIndex);
    if (!PathUtil::CopyFile(path, toolsCopy))
        return failJob("cannot copy the resource list to %s", toolsCopy.c_str());
    return addFileToZip(path);
}

bool ResourceMD5Maker::writeTerrainFileList(StringVector& paths, bool appendSelf)
{
    State& s = state();
    const String terrainRoot = s.rootPath + "terrain/";
    // A game without terrain has no index.
    if (!PathUtil::IsDirExist(terrainRoot))
        return true;
    std::vector<std::pair<String, StringVector>> folders;
    for (const String& path : paths) {
        String rest = path;
        if (!StringUtil::ReplaceFirst(rest, terrainRoot, String()))
            continue;
        const size_t slash = rest.find('/');
        if (slash == String::npos)
            continue;
        const String folder = rest.substr(0, slash);
        auto it =
            std::find_if(folders.begin(), folders.end(), [&](const auto& f) { return f.first == folder; });
        if (it == folders.end())
            it = folders.insert(folders.end(), {folder, StringVector()});
        it->second.push_back(rest.substr(slash + 1));
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [folder, names] : folders) {
        writer.Key(folder.c_str(), static_cast<rapidjson::SizeType>(folder.size()));
        writer.StartArray();
        for (const String& name : names)
            writer.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        writer.EndArray();
    }
    writer.EndObject();
    const String indexPath = terrainRoot + "terrain_files.json";
    if (!writeWholeFile(indexPath, String(buffer.GetString(), buffer.GetSize())))
        return failJob("cannot write the terrain index %s", indexPath.c_str());
    if (appendSelf)
        paths.push_back(indexPath);
    return addFileToZip(indexPath);
}

bool ResourceMD5Maker::finishPacking(const String& zipPath)
{
    State& s = state();
    StringVector list;
    {
        std::lock_guard<std::mutex> lock(s.zippedLock);
        list.assign(s.zippedFiles.begin(), s.zippedFiles.end());
    }
    if (!writeTerrainFileList(list, true) || !writeChecksums(list))
        return false;
    s.progress = 99.0f;
    {
        std::lock_guard<std::mutex> lock(s.zipLock);
        const int error = s.zip ? s.zip->close() : -1;
        s.zip.reset();
        if (error != 0)
            return failJob("cannot write the archive %s (libzip error %d)", zipPath.c_str(), error);
    }
    std::lock_guard<std::mutex> lock(s.resultLock);
    s.lastZipPath = zipPath;
    return true;
}

bool ResourceMD5Maker::checkLogicVersionFiles()
{
    const String& root = state().rootPath;
    String version;
    if (!readWholeFile(root + "Logic/logic_version", version) || version.empty())
        return true;
    StringUtil::Trim(version);
    if (!isPlainFileName(version)) {
        ZELK_LOG_ERROR("ResourceMD5Maker::checkLogicVersionFiles: logic_version does not name a file [%s]",
                       version.c_str());
        return false;
    }
    libzippp::ZipArchive archive((root + "Logic/" + version).c_str());
    if (!archive.open(libzippp::ZipArchive::ReadOnly))
        return false;
    bool ok = true;
    for (const libzippp::ZipEntry& entry : archive.getEntries()) {
        if (entry.isDirectory())
            continue;
        const String name = entry.getName().c_str();
        // An entry climbing out of the game root would overwrite someone else's file.
        if (!PathUtil::IsContainedRelativePath(name)) {
            ZELK_LOG_ERROR("ResourceMD5Maker::checkLogicVersionFiles: refusing entry [%s] of %s",
                           name.c_str(), version.c_str());
            ok = false;
            continue;
        }
        const String target = root + name;
        if (PathUtil::IsFileExist(target))
            continue;
        std::string content;
        if (!archive.readEntry(entry, content)) {
            ok = false;
            continue;
        }
        PathUtil::CreateDir(PathUtil::GetFileDirPath(target));
        if (!writeWholeFile(target, String(content.data(), content.size())))
            ok = false;
    }
    return ok;
}

void ResourceMD5Maker::loadToolsResConfig()
{
    State& s = state();
    String text;
    if (!readWholeFile(getToolsResConfigPath(s.toolsConfigIndex), text))
        return;
    for (const String& line : StringUtil::Split(text, "\r\n")) {
        const StringVector parts = StringUtil::Split(line, "=");
        if (parts.size() != 2)
            continue;
        s.toolsResConfig.emplace(parts[0], parts[1]);
        s.knownObjects.insert(parts[1]);
    }
}

String ResourceMD5Maker::getToolsResConfigPath(int index)
{
    State& s = state();
    if (index <= 0 || index >= 3)
        index = 1;
    const char* format =
        s.useToolsConfig1 ? "%stools/game_res_config1%s.txt" : "%stools/game_res_config%s.txt";
    return StringUtil::Format(format, s.rootPath.c_str(), kToolsConfigSuffixes[index]);
}

void ResourceMD5Maker::loadNonDynamicFolders()
{
    State& s = state();
    s.nonDynamicFolders.clear();
    String text;
    if (!readWholeFile(s.rootPath + "tools/non_dynamic_folders.cfg", text))
        return;
    for (const String& line : StringUtil::Split(text, "\r\n"))
        if (line[0] != '#')
            s.nonDynamicFolders.insert(s.rootPath + line + "/");
}

bool ResourceMD5Maker::isNonDynamicPath(const String& path)
{
    if (path.empty())
        return false;
    for (const String& folder : state().nonDynamicFolders)
        if (path.compare(0, folder.size(), folder) == 0)
            return true;
    return false;
}

void ResourceMD5Maker::collectGameFiles(StringVector& out)
{
    const String& root = state().rootPath;
    StringVector top;
    PathUtil::EnumFilesInDir(top, root, true, false, true, false, true);
    for (const String& entry : top) {
        if (!PathUtil::IsEndWithSlash(entry)) {
            out.push_back(entry);
            continue;
        }
        const String name = entry.substr(root.size(), entry.size() - root.size() - 1);
        if (!isOneOf(name, kPackerSkippedFolders))
            PathUtil::EnumFilesInDir(out, entry, false, true, true, false, true);
    }
}

} // namespace ZELK
