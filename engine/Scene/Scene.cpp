#include "Scene/Scene.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <tuple>

#include "Debug/SwitchableProfiler.h"
#include "Log/Log.h"
#include "Render/ResourceText.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Resource/FileResourceManager.h"
#include "Scene/CameraMain.h"
#include "Scene/GameObject.h"
#include "Scene/SceneManager.h"
#include "Scene/StaticMeshObject_Normal.h"
#include "Util/StringUtil.h"

namespace ZELK {

namespace {

String text(const rapidxml::xml_base<>* node)
{
    return node ? String(node->value(), node->value_size()) : String();
}

bool named(const rapidxml::xml_node<>* node, const char* name)
{
    return node->name_size() == std::strlen(name) && std::memcmp(node->name(), name, node->name_size()) == 0;
}

// The value of the element's first attribute, or empty (with a log line) when it has none.
String firstAttribute(const rapidxml::xml_node<>* node, const String& file)
{
    if (const rapidxml::xml_attribute<>* a = node->first_attribute())
        return text(a);
    ZELK_LOG_WARNING("scene file %s: <%s> has no attribute; read as empty", file.c_str(), node->name());
    return String();
}

} // namespace

Scene::Scene(const String& directory, const String& name, float heightOffset)
    : mSceneDirectory(directory), mSceneName(name), mDefaultCameraDirection(0, -50, -86.6f),
      mHeightOffset(heightOffset)
{
    mDefaultCameraDirection.normalize();
}

Scene::~Scene()
{
    DestroyScene();
}

GameObject* Scene::createGameObject(uint32_t type)
{
    // The engine makes the static meshes; the client's scene adds its own kinds.
    return type == uint32_t(StaticMeshObject_Normal::kKind) ? new StaticMeshObject_Normal(this) : nullptr;
}

GameObject* Scene::getGameObject(const String& name) const
{
    ZELK_PROFILE_SCOPE("ZELK::Scene::getGameObject");
    auto it = mObjectsByName.find(std::string(name.c_str(), name.size()));
    return it == mObjectsByName.end() ? nullptr : it->second;
}

void Scene::DestroyScene()
{
    ZELK_PROFILE_SCOPE("ZELK::Scene::DestroyScene");
    if (SceneManager* manager = SceneManager::Instance())
        manager->onSceneDestroyed(this);
    for (GameObject* object : mGameObjects)
        delete object;
    mGameObjects.clear();
    mObjectsByName.clear();
    mPvsVisibleIds.clear();
    mPvsLoaded = false;
    releaseEnvMap();
}

void Scene::loadNameTable(const String& file, std::set<String>& names, const char* missingMessage)
{
    FileResourceManager* files = FileResourceManager::Instance();
    if (!files || !files->isResourceExist(file, true))
        return;
    std::string content;
    if (!readResourceText(file.c_str(), content)) {
        ZELK_LOG_ERROR(missingMessage, file.c_str());
        return;
    }
    names.clear();
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        // Lines are read into a 512-byte buffer: longer lines are cut there.
        const std::string line = content.substr(start, std::min<size_t>(end - start, 511));
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        names.insert(String(line.c_str(), line.size()));
    }
}

void Scene::loadOccludersTab()
{
    loadNameTable(mSceneName + ".occluders", mOccluderNames, "OccludersTab not found [%s].");
}

void Scene::loadSkipOccludeeTab()
{
    loadNameTable(mSceneName + ".ocskip", mSkipOccludeeNames, "OccludeeSkipNameTab not found [%s].");
}

bool Scene::loadPVS()
{
    mPvsLoaded = false;
    const String file = mSceneName + ".lrb";
    FileResourceManager* files = FileResourceManager::Instance();
    std::string bytes;
    if (!files || !files->isResourceExist(file, true) || !readResourceText(file.c_str(), bytes))
        return false;
    if (!mPvs.load(std::vector<uint8_t>(bytes.begin(), bytes.end()), file.c_str()))
        return false;
    ZELK_LOG_INFO("OC数据库读入成功，大小：%d 字节。", int(bytes.size()));
    mPvsLoaded = true;
    return true;
}

void Scene::loadSceneEnvMap()
{
    ZELK_PROFILE_SCOPE("ZELK::Scene::loadSceneEnvMap");
    TextureManager* textures = TextureManager::Instance();
    SceneManager* manager = SceneManager::Instance();
    if (!textures || !manager)
        return;
    releaseEnvMap();
    const String probe = "LightProbe_" + mSceneName + ".dds";
    FileResourceManager* files = FileResourceManager::Instance();
    if (files && files->isResourceExist(probe, true)) {
        mEnvMap = textures->createTexture(std::string(probe.c_str(), probe.size()), kEnvMapUsage);
        if (mEnvMap && !(mEnvMap->load() && mEnvMap->isLoaded()))
            releaseEnvMap();
    }
    // Without a light probe of its own the scene reflects the default sky box.
    if (!mEnvMap) {
        mEnvMap = manager->getSky().getDefaultSkyboxTexture();
        if (mEnvMap)
            mEnvMap->addRef();
    }
    manager->getSky().setEnvMapTexture(mEnvMap);
}

void Scene::releaseEnvMap()
{
    if (mEnvMap)
        if (TextureManager* textures = TextureManager::Instance())
            textures->releaseResource(mEnvMap, true);
    mEnvMap = nullptr;
}

void Scene::loadSceneFromXml()
{
    ZELK_PROFILE_SCOPE("ZELK::Scene::loadSceneFromXml");
    loadSceneEnvMap();
    loadOccludersTab();
    loadSkipOccludeeTab();
    loadPVS();

    const String file = mSceneName + ".scene";
    std::string content;
    if (!readResourceText((mSceneDirectory + file).c_str(), content)) {
        ZELK_LOG_ERROR("scene file not found [%s].", file.c_str());
        return;
    }
    std::vector<char> buffer(content.begin(), content.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> doc;
    try {
        doc.parse<0>(buffer.data());
    } catch (const rapidxml::parse_error& e) {
        // A broken file must not throw out of the caller's frame: load nothing from it.
        ZELK_LOG_ERROR("scene file %s is not valid XML: %s at byte %ld", file.c_str(), e.what(),
                       long(e.where<char>() - buffer.data()));
        return;
    }
    const rapidxml::xml_node<>* node = doc.first_node();
    for (; node && !named(node, "GameObjectRoot"); node = node->next_sibling())
        readSettings(node);
    if (!node)
        return;
    readObjects(node);
    node = node->next_sibling();
    if (node && named(node, "CloudRoot"))
        node = node->next_sibling();
    if (node && named(node, "ZoomRoot"))
        node = node->next_sibling(); // the zone grid indexes objects by position; all are considered
    if (node && named(node, "CameraRoot"))
        readCameraBlock(node);
}

void Scene::readSettings(const rapidxml::xml_node<>* node)
{
    const String value = text(node);
    if (named(node, "BlockCount")) {
        const Vector2 v = StringUtil::ParseVec2(value);
        mBlockCount = v.x >= 0.0f && v.x < 65536.0f ? uint16_t(v.x) : 0;
    } else if (named(node, "BlockSize")) {
        mBlockSize = StringUtil::ParseVec2(value).x;
    } else if (named(node, "DefaultCameraPos")) {
        mDefaultCameraPosition = StringUtil::ParseVec3(value);
    } else if (named(node, "DefaultCameraDir")) {
        mDefaultCameraDirection = StringUtil::ParseVec3(value);
    }
}

void Scene::readObjects(const rapidxml::xml_node<>* root)
{
    const String file = mSceneName + ".scene";
    for (const rapidxml::xml_node<>* element = root->first_node(); element;
         element = element->next_sibling()) {
        const rapidxml::xml_attribute<>* typeAttribute = element->first_attribute();
        const rapidxml::xml_attribute<>* nameAttribute =
            typeAttribute ? typeAttribute->next_attribute() : nullptr;
        if (!nameAttribute) {
            ZELK_LOG_WARNING("scene file %s: object <%s> without a type and a name skipped", file.c_str(),
                             element->name());
            continue;
        }
        const uint32_t type = StringUtil::ParseUnsignedInt(text(typeAttribute));
        if (type & kSkippedTypes)
            continue;
        const String name = text(nameAttribute);
        // The object's properties are read first: an object that cannot be placed is not kept.
        std::unique_ptr<GameObject> object(createGameObject(type));
        if (!object) {
            ZELK_LOG_INFO("scene file %s: object %s of type %u skipped: no such kind", file.c_str(),
                          name.c_str(), type);
            continue;
        }
        object->name = name;
        object->heightOffset = mHeightOffset;
        object->importProperties(element);
        if (!GameObject::isValidPosition(object->position)) {
            ZELK_LOG_ERROR("scene file %s: object %s skipped: position %.f %.f %.f is outside +-%.f",
                           file.c_str(), name.c_str(), object->position.x, object->position.y,
                           object->position.z, GameObject::kPositionLimit);
            continue;
        }
        const int32_t number = StringUtil::ParseInt(name);
        if (number > 0 && mNextObjectNumber <= uint32_t(number))
            mNextObjectNumber = uint32_t(number) + 1;
        GameObject* kept = object.release();
        mGameObjects.push_back(kept);
        mObjectsByName[std::string(name.c_str(), name.size())] = kept;
        if (kept->loadType == 1)
            kept->prepareImmediately();
    }
}

void Scene::readCameraBlock(const rapidxml::xml_node<>* root)
{
    const String file = mSceneName + ".scene";
    float* fields[3] = {&mCameraNear, &mCameraFar, &mCameraFov};
    const rapidxml::xml_node<>* child = root->first_node();
    for (float* field : fields) {
        if (!child) {
            ZELK_LOG_WARNING("scene file %s: <CameraRoot> has fewer than three values", file.c_str());
            return;
        }
        *field = StringUtil::ParseFloat(firstAttribute(child, file));
        child = child->next_sibling();
    }
}

void Scene::beginRender()
{
    ZELK_PROFILE_SCOPE("ZELK::Scene::beginRender");
}

bool Scene::isOccludedByPVS(const GameObject* object) const
{
    if (!mPvsEnabled || !mPvsLoaded || object->pvsType == 0)
        return false;
    if (mSkipOccludeeNames.count(object->resourceName))
        return false;
    return mPvsVisibleIds.count(object->pvsId) == 0;
}

void Scene::updateRenderQueue(int32_t, int32_t)
{
    ZELK_PROFILE_SCOPE("ZELK::Scene::updateRenderQueue");
    SceneManager* manager = SceneManager::Instance();
    CameraMain* main = manager ? manager->getMainCamera() : nullptr;
    if (mPvsEnabled && mPvsLoaded && main) {
        Vector3 at = main->getPosition();
        at.y -= mHeightOffset;
        mPvsVisibleIds.clear();
        for (uint32_t id : mPvs.query(at))
            mPvsVisibleIds.insert(int32_t(id));
    }
    const Camera& camera = main ? *main : *Camera::getActiveCamera();
    // Nearest first; objects equal in distance, x and z count as one.
    using Entry = std::tuple<float, float, float, GameObject*>;
    auto nearer = [](const Entry& a, const Entry& b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
               std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
    };
    std::set<Entry, decltype(nearer)> sorted(nearer);
    for (GameObject* object : mGameObjects) {
        if (!object->enabled || (object->objectKind & kSkippedTypes))
            continue;
        if (!object->isPrepared()) {
            object->prepare();
            if (!object->isPrepared())
                continue;
        }
        if (!object->isInFrustum(camera) || isOccludedByPVS(object))
            continue;
        sorted.emplace(object->getDistanceToCamera(), object->position.x, object->position.z, object);
    }
    mQueuedTriangles = 0;
    for (const Entry& entry : sorted) {
        if (mQueuedTriangles > mBudget)
            continue;
        GameObject* object = std::get<3>(entry);
        object->update(mFrameTimeMs);
        if (object->render())
            mQueuedTriangles += object->getTriangleCount();
    }
}

int32_t Scene::getDistanceLevel(const Vector3& centre, float size, float v) const
{
    if (v == 0.0f || std::isnan(v))
        v = distanceLevelRange;
    const float d = (Camera::getActiveCamera()->getPosition() - centre).length() - size;
    if (d > v)
        return 4;
    for (int32_t level = 0; level < 4; ++level)
        if (d < v * 0.25f * float(level + 1))
            return level;
    return 4;
}

} // namespace ZELK
