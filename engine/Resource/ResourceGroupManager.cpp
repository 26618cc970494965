#include "Resource/ResourceGroupManager.h"

#include "Log/Log.h"
#include "Object/Exception.h"
#include "Resource/Archive.h"
#include "Resource/ArchiveManager.h"
#include "Resource/DiskPath.h"
#include "Util/PathUtil.h"
#include "Util/StringUtil.h"

#include <algorithm>
#include <cctype>

namespace ZELK {

const String ResourceGroupManager::GENERAL_GROUP("General");
const String ResourceGroupManager::CUSTOM_GROUP("Custom");

namespace {

String lowerCased(const String& name)
{
    String lower(name);
    StringUtil::ToLowerCase(lower);
    return lower;
}

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool isDirectName(const String& name)
{
    if (name.empty())
        return false;
    if (name[0] == '.' || isSeparator(name[0]))
        return true;
    return name.size() > 1 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

String pureName(const String& name)
{
    return PathUtil::GetPureFilename(name, true);
}

} // namespace

// --- groups ----------------------------------------------------------------------------------------

void ResourceGroupManager::ResourceGroup::addToIndex(const String& fileName, Archive* archive)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (fileName.empty()) {
        ZELK_LOG_ERROR("Bad file name: %s", archive->getFullPath(fileName).c_str());
        return;
    }
    index[fileName] = archive;
    if (!archive->isCaseSensitive())
        lowerCaseIndex[lowerCased(fileName)] = Listed{archive, fileName};
}

bool ResourceGroupManager::ResourceGroup::removeFromIndex(const String& fileName, Archive* archive)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    bool removed = false;
    auto found = index.find(fileName);
    if (found != index.end() && found->second == archive) {
        index.erase(found);
        removed = true;
    }
    if (!archive->isCaseSensitive()) {
        auto lower = lowerCaseIndex.find(lowerCased(fileName));
        if (lower != lowerCaseIndex.end() && lower->second.archive == archive) {
            lowerCaseIndex.erase(lower);
            removed = true;
        }
    }
    return removed;
}

void ResourceGroupManager::ResourceGroup::removeArchiveFromIndex(Archive* archive)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (auto it = index.begin(); it != index.end();)
        it = it->second == archive ? index.erase(it) : std::next(it);
    for (auto it = lowerCaseIndex.begin(); it != lowerCaseIndex.end();)
        it = it->second.archive == archive ? lowerCaseIndex.erase(it) : std::next(it);
}

void ResourceGroupManager::ResourceGroup::reindexArchive(Archive* archive)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    removeArchiveFromIndex(archive);
    for (const String& fileName : archive->list(true, false)) {
        index.emplace(fileName, archive);
        if (!archive->isCaseSensitive())
            lowerCaseIndex.emplace(lowerCased(fileName), Listed{archive, fileName});
    }
}

// --- manager ---------------------------------------------------------------------------------------

ResourceGroupManager::ResourceGroupManager(const String& rootPath) : mRootPath(rootPath)
{
    createResourceGroup(CUSTOM_GROUP);
    createResourceGroup(GENERAL_GROUP);
}

ResourceGroupManager::~ResourceGroupManager()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    for (auto& entry : mGroups)
        delete entry.second;
    mGroups.clear();
}

void ResourceGroupManager::createResourceGroup(const String& name)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    ZELK_LOG_INFO("Creating resource group %s.", name.c_str());
    if (mGroups.count(name))
        ZELK_EXCEPT(StringUtil::Format(
            "Resource group with name [%s] already exists! ResourceGroupManager::createResourceGroup",
            name.c_str()));
    auto* group = new ResourceGroup();
    group->name = name;
    mGroups[name] = group;
}

ResourceGroupManager::ResourceGroup* ResourceGroupManager::getResourceGroup(const String& name)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    auto found = mGroups.find(name);
    return found == mGroups.end() ? nullptr : found->second;
}

StringVector ResourceGroupManager::getResourceGroupNames()
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    StringVector names;
    for (auto& entry : mGroups)
        names.push_back(entry.first);
    return names;
}

ResourceGroupManager::ResourceGroup* ResourceGroupManager::getOrCreateGroup(const String& name)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    ResourceGroup* group = getResourceGroup(name);
    if (!group) {
        createResourceGroup(name);
        group = getResourceGroup(name);
    }
    return group;
}

void ResourceGroupManager::addResourceLocation(const String& rootPath, const String& name, const String& type,
                                               const String& groupName, bool skipMd5Check)
{
    ResourceGroup* group = getOrCreateGroup(groupName);
    std::lock_guard<std::recursive_mutex> guard(group->lock);
    Archive* archive = ArchiveManager::Instance()->load(name, rootPath, type, skipMd5Check);
    if (std::find(group->locations.begin(), group->locations.end(), archive) == group->locations.end())
        group->locations.push_back(archive);
    for (const String& fileName : archive->list(true, false))
        group->addToIndex(fileName, archive);
}

void ResourceGroupManager::addResourceList(const String& rootPath, const String& name, StringVector& fileList,
                                           const String& type, const String& groupName)
{
    ResourceGroup* group = getOrCreateGroup(groupName);
    std::lock_guard<std::recursive_mutex> guard(group->lock);
    Archive* archive = ArchiveManager::Instance()->load(name, rootPath, type, false);
    group->locations.push_back(archive);
    if (fileList.empty())
        fileList = archive->list(true, false);
    for (const String& fileName : fileList)
        group->addToIndex(fileName, archive);
}

String ResourceGroupManager::GetFileLocation(const String& requested, const String& groupName,
                                             bool searchAllGroups, bool tryPureName)
{
    // Names written on Windows may use either separator; the indexes hold '/'.
    const String name = DiskPath::normalise(requested);
    ResourceGroup* group = getResourceGroup(groupName);
    if (!group) {
        ZELK_LOG_ERROR("Cannot locate a resource group called [%s] for resource [%s] "
                       "ResourceGroupManager::getFileLocation",
                       groupName.c_str(), name.c_str());
        return String();
    }

    {
        std::lock_guard<std::recursive_mutex> guard(group->lock);
        auto found = group->index.find(name);
        if (found != group->index.end())
            return found->second->getFullPath(name);
        if (mSearchLowerCase) {
            auto lower = group->lowerCaseIndex.find(lowerCased(name));
            if (lower != group->lowerCaseIndex.end())
                return lower->second.archive->getFullPath(lower->second.name);
        }
    }

    if (searchAllGroups) {
        ResourceGroup* holder = nullptr;
        {
            std::lock_guard<std::recursive_mutex> guard(mLock);
            for (auto& entry : mGroups) {
                if (resourceExistsInGroup(entry.second, name)) {
                    holder = entry.second;
                    break;
                }
            }
        }
        if (holder)
            return GetFileLocation(name, holder->name, false, false);
        ZELK_LOG_ERROR("Cannot locate a resource [%s] in resource group [%s] or any other group. "
                       "ResourceGroupManager::getFileLocation",
                       name.c_str(), groupName.c_str());
        return String();
    }

    if (tryPureName && name.find('/') != String::npos)
        return GetFileLocation(pureName(name), groupName, false, false);

    ZELK_LOG_ERROR("Cannot locate a resource %s in resource group %s ResourceGroupManager::getFileLocation",
                   name.c_str(), groupName.c_str());
    return String();
}

bool ResourceGroupManager::resourceExistsInGroup(ResourceGroup* group, const String& requested)
{
    const String name = DiskPath::normalise(requested);
    std::lock_guard<std::recursive_mutex> guard(group->lock);
    if (group->index.count(name))
        return true;
    return mSearchLowerCase && group->lowerCaseIndex.count(lowerCased(name));
}

ResourceGroupManager::ResourceGroup* ResourceGroupManager::findGroupOfResource(const String& requested,
                                                                               bool tryPureName)
{
    const String name = DiskPath::normalise(requested);
    const bool withPureName = tryPureName && name.find('/') != String::npos;
    std::lock_guard<std::recursive_mutex> guard(mLock);
    for (auto& entry : mGroups) {
        if (resourceExistsInGroup(entry.second, name))
            return entry.second;
        if (withPureName && resourceExistsInGroup(entry.second, pureName(name)))
            return entry.second;
    }
    return nullptr;
}

String ResourceGroupManager::getIndexedPath(ResourceGroup* group, const String& name)
{
    std::lock_guard<std::recursive_mutex> guard(group->lock);
    auto found = group->index.find(name);
    if (found == group->index.end())
        return String();

    const String& archiveName = found->second->getName();
    if (archiveName == mRootPath)
        return name;

    String prefix = archiveName;
    for (const char* separator : {"/", "\\"}) {
        const String rootPrefix = mRootPath + separator;
        if (StringUtil::StartWith(archiveName, rootPrefix, false)) {
            prefix = StringUtil::Replace(archiveName, rootPrefix, "");
            break;
        }
    }

    if (prefix.empty() || isDirectName(name))
        return name;
    if (isSeparator(prefix.back()))
        return prefix + name;
    return prefix + "/" + name;
}

String ResourceGroupManager::getGroupPath(ResourceGroup* group, const String& requested)
{
    const String name = DiskPath::normalise(requested);
    String path = getIndexedPath(group, name);
    if (!path.empty())
        return path;
    if (mSearchLowerCase) {
        // Through the name as listed, so the path names the file on disk.
        String listed;
        {
            std::lock_guard<std::recursive_mutex> guard(group->lock);
            auto lower = group->lowerCaseIndex.find(lowerCased(name));
            if (lower != group->lowerCaseIndex.end())
                listed = lower->second.name;
        }
        if (!listed.empty()) {
            path = getIndexedPath(group, listed);
            if (!path.empty())
                return path;
        }
    }
    if (mSearchPureName && name.find('/') != String::npos) {
        const String pure = pureName(name);
        if (!pure.empty()) {
            path = getIndexedPath(group, pure);
            if (!path.empty())
                return path;
        }
    }
    return String();
}

String ResourceGroupManager::getResourcePath(const String& name, bool otherGroups)
{
    std::lock_guard<std::recursive_mutex> guard(mLock);
    if (otherGroups) {
        for (auto& entry : mGroups) {
            if (entry.first == GENERAL_GROUP)
                continue;
            String path = getGroupPath(entry.second, name);
            if (!path.empty())
                return path;
        }
        return name;
    }
    auto general = mGroups.find(GENERAL_GROUP);
    if (general == mGroups.end())
        return name;
    String path = getGroupPath(general->second, name);
    return path.empty() ? name : path;
}

} // namespace ZELK
