#include "Scene/StaticMeshObject_Normal.h"

#include <algorithm>
#include <cmath>

#include "Log/Log.h"
#include "Model/Mesh.h"
#include "Model/MeshManager.h"
#include "Model/SubMesh.h"
#include "Object/Root.h"
#include "Render/Material.h"
#include "Render/RenderQueue.h"
#include "Resource/FileResourceManager.h"
#include "Scene/CameraMain.h"
#include "Scene/ModelEntity.h"
#include "Scene/Scene.h"
#include "Scene/SceneManager.h"
#include "Scene/SceneNode.h"
#include "Util/StringUtil.h"

namespace ZELK {

namespace {

// The eight corners of a box moved by a row-vector matrix; a null box stays null.
Box transformBox(const Box& local, const Matrix4& m)
{
    Box out;
    if (local.isNull())
        return out;
    for (int i = 0; i < 8; ++i) {
        const Vector3 c = local.getCorner(i);
        out.merge(Vector3(c.x * m.m[0][0] + c.y * m.m[1][0] + c.z * m.m[2][0] + m.m[3][0],
                          c.x * m.m[0][1] + c.y * m.m[1][1] + c.z * m.m[2][1] + m.m[3][1],
                          c.x * m.m[0][2] + c.y * m.m[1][2] + c.z * m.m[2][2] + m.m[3][2]));
    }
    return out;
}

// Half transparent objects draw late, in the queue of blended meshes.
bool isHalfTransparent(float blendAlpha)
{
    return double(blendAlpha) >= 0.05 && double(blendAlpha) <= 0.95;
}

bool alphaTested(float discardAlpha)
{
    return discardAlpha > 1e-5f;
}

} // namespace

void StaticMeshPrepareEvent::OnAutoDestroy()
{
    if (mObject)
        mObject->prepareEvent = nullptr;
}

bool StaticMeshPrepareEvent::ProcessEvent()
{
    return mObject ? mObject->prepareResources() : true;
}

bool StaticMeshPrepareEvent::RespondEvent()
{
    return mObject ? mObject->_prepare_obj() : true;
}

StaticMeshObject_Normal::StaticMeshObject_Normal(Scene* scene) : GameObject(scene, kKind) {}

StaticMeshObject_Normal::~StaticMeshObject_Normal()
{
    cancelPrepareEvent();
    unprepareIfPrepared();
    releaseMeshes();
}

bool StaticMeshObject_Normal::setProperty(const String& key, const String& value)
{
    if (GameObject::setProperty(key, value))
        return true;
    if (key == "sm_uvscale") {
        const Vector2 uv = StringUtil::ParseVec2(value);
        uvSpeed = {uv.x, uv.y};
    } else if (key == "sm_visible")
        visible = StringUtil::ParseBool(value, false);
    else
        return false;
    return true;
}

String StaticMeshObject_Normal::meshFolder() const
{
    return scene->getSceneDirectory() + "mesh/";
}

void StaticMeshObject_Normal::setResource(const String& name)
{
    resourceName = name;
    meshPath = meshFolder() + name;
}

void StaticMeshObject_Normal::createResources()
{
    MeshManager* meshes = MeshManager::Instance();
    if (resource || !meshes)
        return;
    resource = meshes->createMesh(meshPath.c_str(), false, false, false);
    String base, extension;
    StringUtil::SplitFileExtension(resourceName, base, extension);
    lowMesh = meshes->createMesh((meshFolder() + base + "_low." + extension).c_str(), false, false, false);
}

void StaticMeshObject_Normal::prepare()
{
    if (state != 0)
        return;
    state = 1;
    createResources();
    StreamThread* stream = StreamThread::Instance();
    if (!stream || !stream->isRunning()) {
        prepareResources();
        _prepare_obj();
        return;
    }
    prepareEvent = new StaticMeshPrepareEvent(this);
    stream->addRequest(prepareEvent, false);
}

void StaticMeshObject_Normal::prepareImmediately()
{
    createResources();
    prepareResources();
    _prepare_obj();
}

bool StaticMeshObject_Normal::prepareResources()
{
    Mesh* mesh = mainMesh();
    if (!mesh)
        return true;
    if (!lowFilesChecked) {
        FileResourceManager* files = FileResourceManager::Instance();
        lowMeshExists = files && lowMesh && files->isResourceExist(String(lowMesh->getName().c_str()), true);
        lowFilesChecked = true;
    }
    bool ok = mesh->prepare();
    if (lowMeshExists && lowMesh)
        ok = lowMesh->prepare() && ok;
    if (ok)
        state = 2;
    return ok;
}

ModelEntity* StaticMeshObject_Normal::buildEntity(Mesh* mesh, bool lowDetail)
{
    auto* entity = new ModelEntity();
    entity->setMesh(mesh);
    entity->setNode(sceneNode);
    // Alpha-tested meshes and opaque ones share the static program; the alpha threshold and the
    // blend alpha travel as the entity's parameters.
    Material* templ = new Material("MaterialStatic" + mesh->getName());
    templ->setShaderProgram("ModelStatic", false);
    const bool blended = isHalfTransparent(blendAlpha);
    entity->setRenderMode(blended && !lowDetail ? 3 : 0);
    entity->setMaterial(templ);
    entity->setColor(colour);
    entity->setNaturalColor({1, 1, 1, blendAlpha > 0.0f ? blendAlpha : 1.0f});
    entity->createRenderable(false, false, 0, -1);
    entity->prepareTexture(false, "ZELK::StaticMeshObject_Normal::_prepare_obj", -1);
    return entity;
}

bool StaticMeshObject_Normal::_prepare_obj()
{
    SceneManager* manager = SceneManager::Instance();
    if (!manager)
        return true;
    MeshManager* meshes = MeshManager::Instance();
    if (!lowMeshExists && lowMesh && meshes) {
        meshes->releaseResource(lowMesh, false);
        lowMesh = nullptr;
    }
    Mesh* mesh = mainMesh();
    if (!mesh || !mesh->load()) {
        ZELK_LOG_ERROR("[StaticMeshObject_Normal] load mesh name %s error!",
                       mesh ? mesh->getName().c_str() : resourceName.c_str());
        return false;
    }
    if (lowMesh && !lowMesh->load()) {
        meshes->releaseResource(lowMesh, false);
        lowMesh = nullptr;
    }
    parentNode = manager->getRootSceneNode();
    sceneNode = parentNode->createChild();
    mainEntity = buildEntity(mesh, false);
    secondEntity = buildEntity(mesh, false);
    if (lowMesh)
        lowEntity = buildEntity(lowMesh, true);
    currentEntity = mainEntity;
    sceneNode->setWorldPosition(position);
    sceneNode->setWorldOrientation(orientation);
    sceneNode->setLocalScaling(scale);
    sceneNode->update(false);
    updateWorldBounds();
    state = 3;
    return true;
}

void StaticMeshObject_Normal::destroyEntities()
{
    for (ModelEntity** entity : {&lowEntity, &secondEntity, &mainEntity}) {
        delete *entity;
        *entity = nullptr;
    }
    currentEntity = nullptr;
}

void StaticMeshObject_Normal::unprepare()
{
    if (parentNode && sceneNode)
        parentNode->destroyChild(sceneNode);
    sceneNode = nullptr;
    destroyEntities();
}

void StaticMeshObject_Normal::releaseMeshes()
{
    MeshManager* meshes = MeshManager::Instance();
    if (!meshes)
        return;
    for (Mesh* mesh : {mainMesh(), lowMesh})
        if (mesh)
            meshes->releaseResource(mesh, false);
    resource = nullptr;
    lowMesh = nullptr;
}

void StaticMeshObject_Normal::cancelPrepareEvent()
{
    if (!prepareEvent)
        return;
    prepareEvent->detach();
    if (Request* request = prepareEvent->getRequest())
        request->cancel();
    prepareEvent = nullptr;
}

void StaticMeshObject_Normal::setUVSpeed(float u, float v)
{
    uvSpeed = {u, v};
    uvSpeedSet = true;
}

ModelEntity* StaticMeshObject_Normal::selectEntity(bool lowDetail)
{
    currentEntity = lowDetail ? (lowEntity ? lowEntity : mainEntity) : mainEntity;
    return currentEntity;
}

int32_t StaticMeshObject_Normal::computeRenderLevel() const
{
    const Vector3 size = worldBox.getMaximum() - worldBox.getMinimum();
    const Vector3 centre = (worldBox.getMinimum() + worldBox.getMaximum()) * 0.5f;
    return scene->getDistanceLevel(centre, 0.5f * std::max(size.x, size.z), viewDistance);
}

bool StaticMeshObject_Normal::render()
{
    if (!isPrepared() || !visible)
        return false;
    const int32_t level = computeRenderLevel();
    if (level == 4 || scene->isOccludedByPVS(this))
        return false;
    ModelEntity* entity = level < 2 ? mainEntity : (lowEntity ? lowEntity : mainEntity);
    if (!entity)
        return false;
    SceneManager* manager = SceneManager::Instance();
    entity->setColor(colour);
    entity->setLodLevel(level);
    entity->update(&manager->getMainCamera()->getViewProjectionMatrix(), false, false);
    RenderQueue* queue =
        manager->findRenderQueueByName(isHalfTransparent(blendAlpha) ? "SkinnedMeshSpecial" : "Scene_Static");
    entity->addToRenderQueue(queue, 0, false, false);
    const Root* root = Root::getSingletonPtr();
    if (castShadow && root && root->getEnableRealtimeShadow() > 0.0f)
        entity->addToRenderQueue(manager->findRenderQueueByName("RealShadow"), 0, false, false);
    return true;
}

void StaticMeshObject_Normal::updateWorldBounds()
{
    if (!mainEntity || !sceneNode)
        return;
    const Matrix4& world = sceneNode->getWorldMatrix();
    worldBox = transformBox(mainEntity->getMeshBox(), world);
    auto subBoxes = [&world](const Mesh* mesh, std::vector<Box>& boxes) {
        boxes.clear();
        for (size_t i = 0; mesh && i < mesh->getSubMeshCount(); ++i)
            boxes.push_back(transformBox(mesh->getSubMesh(i)->localBox, world));
    };
    subBoxes(mainMesh(), subMeshBoxes);
    subBoxes(lowMesh, lowSubMeshBoxes);
    const Vector3 size = worldBox.getMaximum() - worldBox.getMinimum();
    boundingCentre = (worldBox.getMinimum() + worldBox.getMaximum()) * 0.5f;
    boundingRadius = std::sqrt((size.x * size.x + size.y * size.y + size.z * size.z) * 0.25f);
    inverseWorldMatrix = world;
    inverseWorldMatrix.inverse();
}

int32_t StaticMeshObject_Normal::getTriangleCount() const
{
    return mainMesh() ? int32_t(mainMesh()->getTriangleCount()) : 0;
}

} // namespace ZELK
