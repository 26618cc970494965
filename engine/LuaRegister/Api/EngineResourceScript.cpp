// Script tables of the resource system: "ResourceManager", "Resource", "Texture",
// "TextureManager", "ResourceGroupManager", "FileResourceManager", "ZipSystemArchive",
// "ZipResourceManager" and "ResourceMD5Maker". Objects are engine-owned and cross as plain pointers.

#include "LuaRegister/Template/ClassTable.h"
#include "LuaRegister/Template/Util/AutoRunner.h"
#include "LuaRegister/Template/Util/LinkAnchor.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ResourceMD5Maker.h"
#include "Resource/ZipResourceManager.h"
#include "Resource/ZipSystemArchive.h"

MW_SCRIPT_API_ANCHOR(EngineResourceScript);

namespace LUA_REGISTER {

namespace {

using namespace ZELK;

Vector2i getImageWidthAndHeight(TextureManager& manager, const std::string& name)
{
    const std::pair<int32_t, int32_t> size = manager.getImageWidthAndHeight(name);
    return {size.first, size.second};
}

// Kept for scripts written against managers that had these; nothing here needs them.
void doNothing(FileResourceManager&) {}

AutoRunner g_resourceManager([](lua_State* L) {
    createClassTable<ResourceManager>("ResourceManager", L)
        .addMethod("releaseResource", &ResourceManager::releaseResource);
});

AutoRunner g_resource([](lua_State* L) {
    createClassTable<Resource>("Resource", L)
        .addMethod("load", &Resource::load)
        .addMethod("prepare", &Resource::prepare);
});

AutoRunner g_texture([](lua_State* L) {
    createClassTable<Texture>("Texture", L)
        .inherit<Resource>("Resource")
        .addMethod("getWidth", &Texture::getWidth)
        .addMethod("getHeight", &Texture::getHeight);
});

AutoRunner g_textureManager([](lua_State* L) {
    createClassTable<TextureManager>("TextureManager", L)
        .inherit<ResourceManager>("ResourceManager")
        .addFunction("Instance", &TextureManager::Instance)
        .addMethod("getImageWidthAndHeight", &getImageWidthAndHeight)
        .addMethod("createTexture", &TextureManager::createTexture);
});

AutoRunner g_resourceGroupManager([](lua_State* L) {
    createClassTable<ResourceGroupManager>("ResourceGroupManager", L)
        .addFunction("Instance", &ResourceGroupManager::Instance)
        .addMethod("addResourceLocation", &ResourceGroupManager::addResourceLocation)
        .addMethod("addResourceList", &ResourceGroupManager::addResourceList)
        .addMethod("setSearchLowerCase", &ResourceGroupManager::setSearchLowerCase)
        .addMethod("setSearchPureName", &ResourceGroupManager::setSearchPureName);
});

AutoRunner g_fileResourceManager([](lua_State* L) {
    using M = FileResourceManager;
    createClassTable<M>("FileResourceManager", L)
        .addFunction("Instance", &M::Instance)
        .addMethod("OpenResourceAsStrInGame", &M::OpenResourceAsStrInGame)
        .addMethod("OpenResourceAsStrInMedia", &M::OpenResourceAsStrInMedia)
        .addMethod("ReadResourceInZip", &M::ReadResourceInZip)
        .addMethod("LuaReadFileAsText", &M::LuaReadFileAsText)
        .addMethod("WriteTextToGameZipFile", &M::WriteTextToGameZipFile)
        .addMethod("TouchToGameZip", &M::TouchToGameZip)
        .addMethod("ResourceExistInZip", &M::ResourceExistInZip)
        .addMethod("GetGameCustomFileNameIndexFolderList", &M::GetGameCustomFileNameIndexFolderList)
        .addMethod("DumpOpenResourceCount", &doNothing)
        .addMethod("ResCacheToOriginRes", &doNothing)
        .addMethod("GetResourceLocalFullPath", &M::GetResourceLocalFullPath)
        .addMethod("setSearchPureName", &M::setSearchPureName);
});

AutoRunner g_zipSystemArchive([](lua_State* L) {
    createClassTable<ZipSystemArchive>("ZipSystemArchive", L)
        .addMethod("isFile", &ZipSystemArchive::isFile)
        .addMethod("getFileList", &ZipSystemArchive::getFileList);
});

AutoRunner g_zipResourceManager([](lua_State* L) {
    using M = ZipResourceManager;
    createClassTable<M>("ZipResourceManager", L)
        .addFunction("Instance", &M::Instance)
        .addFunction("GetGameZipArchiveName", &M::GetGameZipArchiveName)
        .addMethod("getArchiveByName", &M::getArchiveByName)
        .addMethod("getArchByAbsPath", &M::getArchByAbsPath)
        .addMethod("getRelaPathByAbsPath", &M::getRelaPathByAbsPath)
        .addMethod("getEntryTimestampByAbsPath", &M::getEntryTimestampByAbsPath)
        .addMethod("getGameFilesInEntry", &M::getGameFilesInEntry)
        .addMethod("addGameZip", &M::addGameZip)
        .addMethod("attachFilesToArchive",
                   static_cast<void (M::*)(const String&, const String&)>(&M::attachFilesToArchive));
});

AutoRunner g_resourceMD5Maker([](lua_State* L) {
    createClassTable<ResourceMD5Maker>("ResourceMD5Maker", L)
        .addFunction("processGameFolder", &ResourceMD5Maker::processGameFolder);
});

} // namespace

} // namespace LUA_REGISTER
