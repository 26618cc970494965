// Script tables of the resource system: "ResourceManager", "Resource", "Texture",
// "TextureManager", "ResourceGroupManager", "FileResourceManager", "ZipSystemArchive",
// "ZipResourceManager", "ResourceMD5Maker" and "FillColorTexture". Managers and resources are
// engine-owned and cross as plain pointers; scripts hold fill-colour textures through a shared
// reference.

#include "LuaRegister/Template/ClassTable.h"
#include "LuaRegister/Template/Util/AutoRunner.h"
#include "LuaRegister/Template/Util/LinkAnchor.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Resource/FileResourceManager.h"
#include "Resource/FillColorTexture.h"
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

std::shared_ptr<FillColorTexture> newFillColorTexture(const std::string& name, int32_t width, int32_t height)
{
    return std::make_shared<FillColorTexture>(name, width, height);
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

// The last script reference destroys the texture.
AutoRunner g_fillColorTexture([](lua_State* L) {
    createClassTable<FillColorTexture>("FillColorTexture", L)
        .addFunction("new", &newFillColorTexture)
        .addMethod("getTextureName", &FillColorTexture::getTextureName)
        .addMethod("create", &FillColorTexture::create)
        .addMethod("onSize", &FillColorTexture::onSize)
        .addMethod("beginFill", &FillColorTexture::beginFill)
        .addMethod("fillAll", &FillColorTexture::fillAll)
        .addMethod("updateColor", &FillColorTexture::updateColor)
        .addMethod("endFill", &FillColorTexture::endFill)
        .addMethod("release", &FillColorTexture::release)
        .addMethod("encode", &FillColorTexture::encode)
        .addMethod("decode", &FillColorTexture::decode)
        .addMethod("toPng", &FillColorTexture::toPng)
        .addFunction("addDecodeColorInfo", &FillColorTexture::addDecodeColorInfo)
        .addFunction("hasDecodeColorInfo", &FillColorTexture::hasDecodeColorInfo)
        .addFunction("getDecodeColorInfo", &FillColorTexture::getDecodeColorInfo)
        .addFunction("clearColorInfo", &FillColorTexture::clearColorInfo);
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
