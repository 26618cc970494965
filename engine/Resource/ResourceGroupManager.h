#pragma once
// Named resource groups: each a list of archives and an index from every file name those archives
// hold to the archive holding it, so a resource is found by its bare name.
//
// Lock order: the manager's lock may be held while a group's lock is taken, never the reverse.

#include "Memory/MemoryAllocatorConfig.h"
#include "Util/Singleton.h"

#include <mutex>

namespace ZELK {

class Archive;

class ResourceGroupManager : public Singleton<ResourceGroupManager>
{
public:
    static const String GENERAL_GROUP; // "General"
    static const String CUSTOM_GROUP;  // "Custom"

    struct ResourceGroup : public AllocatedObject<CategorisedAllocPolicy>
    {
        // Where a lower-cased name leads: the archive and the name as the archive lists it, so a
        // lookup in other letter case reaches the file actually on disk.
        struct Listed
        {
            Archive* archive;
            String name;
        };

        std::recursive_mutex lock;
        String name;
        Vector<Archive*> locations;
        HashMap<String, Archive*> index;
        HashMap<String, Listed> lowerCaseIndex;

        void addToIndex(const String& fileName, Archive* archive);
        bool removeFromIndex(const String& fileName, Archive* archive);
        void removeArchiveFromIndex(Archive* archive);
        // Lists the archive again; names another archive already holds keep pointing there.
        void reindexArchive(Archive* archive);
    };

    // rootPath: the resource root folder the folder archives are relative to.
    explicit ResourceGroupManager(const String& rootPath);
    ~ResourceGroupManager() override;

    // Raises the engine exception when the group exists.
    void createResourceGroup(const String& name);
    ResourceGroup* getResourceGroup(const String& name);
    StringVector getResourceGroupNames();

    void addResourceLocation(const String& rootPath, const String& name, const String& type,
                             const String& groupName, bool skipMd5Check = false);
    // Indexes only fileList; an empty fileList is filled with the archive's listing.
    void addResourceList(const String& rootPath, const String& name, StringVector& fileList,
                         const String& type, const String& groupName);

    void setSearchLowerCase(bool on) { mSearchLowerCase = on; }
    void setSearchPureName(bool on) { mSearchPureName = on; }
    bool getSearchLowerCase() const { return mSearchLowerCase; }
    bool getSearchPureName() const { return mSearchPureName; }

    // Full path of the resource, empty (after one log line) when not found.
    String GetFileLocation(const String& name, const String& groupName, bool searchAllGroups = true,
                           bool tryPureName = true);
    // Path relative to the root: from the groups other than "General" (otherGroups) or from
    // "General"; the name itself when no group has it.
    String getResourcePath(const String& name, bool otherGroups);
    ResourceGroup* findGroupOfResource(const String& name, bool tryPureName);
    bool resourceExistsInGroup(ResourceGroup* group, const String& name);
    String getIndexedPath(ResourceGroup* group, const String& name);
    String getGroupPath(ResourceGroup* group, const String& name);

    const String& getRootPath() const { return mRootPath; }

private:
    ResourceGroup* getOrCreateGroup(const String& name);

    std::recursive_mutex mLock;
    HashMap<String, ResourceGroup*> mGroups;
    String mRootPath;
    bool mSearchLowerCase = true;
    bool mSearchPureName = true;
};

} // namespace ZELK
