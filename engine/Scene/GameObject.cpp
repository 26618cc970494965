#include "Scene/GameObject.h"

#include <algorithm>
#include <cmath>

#include "Log/Log.h"
#include "Scene/CameraMain.h"
#include "Scene/SceneManager.h"
#include "Scene/SceneNode.h"
#include "Util/StringUtil.h"

namespace ZELK {

bool GameObjectData::setProperty(const String& key, const String& value)
{
    auto angle = [&](float& field) {
        field = StringUtil::ParseFloat(value);
        if (isPrepared()) {
            Quaternion q;
            q.fromEulerAngle(pitch, yaw, roll);
            setOrientation(q);
        }
    };
    if (key == "obj_resource")
        setResource(value);
    else if (key == "obj_position") {
        position = StringUtil::ParseVec3(value);
        setPosition(position);
    } else if (key == "obj_oritation") {
        setOrientation(StringUtil::ParseQuaternion(value));
        if (isPrepared())
            orientation.toEulerAngle(pitch, yaw, roll);
    } else if (key == "obj_pitch")
        angle(pitch);
    else if (key == "obj_yaw")
        angle(yaw);
    else if (key == "obj_roll")
        angle(roll);
    else if (key == "obj_scale") {
        scale = StringUtil::ParseVec3(value);
        setScale(scale);
    } else if (key == "obj_loadtype")
        loadType = StringUtil::ParseInt(value);
    else if (key == "obj_discardalpha")
        discardAlpha = StringUtil::ParseFloat(value);
    else if (key == "obj_pvstype")
        pvsType = StringUtil::ParseInt(value);
    else if (key == "obj_pvsid")
        pvsId = StringUtil::ParseInt(value);
    else if (key == "obj_viewdistance")
        viewDistance = StringUtil::ParseFloat(value);
    else if (key == "obj_blendalpha")
        blendAlpha = StringUtil::ParseFloat(value);
    else
        return false;
    return true;
}

void GameObjectData::setPosition(const Vector3& p)
{
    position = Vector3(p.x, p.y + heightOffset, p.z);
}

bool GameObjectData::importProperties(const rapidxml::xml_node<>* element)
{
    for (const rapidxml::xml_node<>* child = element->first_node(); child; child = child->next_sibling()) {
        const rapidxml::xml_attribute<>* key = child->first_attribute();
        const rapidxml::xml_attribute<>* value = key ? key->next_attribute() : nullptr;
        if (!value) {
            ZELK_LOG_WARNING("ZELK::GameObjectData::importProperties: <%s> without a key and a value skipped",
                             child->name());
            continue;
        }
        setProperty(String(key->value(), key->value_size()), String(value->value(), value->value_size()));
    }
    return true;
}

GameObject::~GameObject() = default;

bool GameObject::setProperty(const String& key, const String& value)
{
    if (GameObjectData::setProperty(key, value))
        return true;
    if (key == "obj_piror")
        priority = StringUtil::ParseUnsignedInt(value);
    else if (key == "obj_reflectobj")
        reflectObject = value;
    else
        return false;
    return true;
}

bool GameObject::isValidPosition(const Vector3& p)
{
    auto inside = [](float v) { return v >= -kPositionLimit && v <= kPositionLimit; };
    return inside(p.x) && inside(p.y) && inside(p.z);
}

void GameObject::setPosition(const Vector3& p)
{
    const Vector3 offset(p.x, p.y + heightOffset, p.z);
    if (!isValidPosition(offset)) {
        ZELK_LOG_ERROR("position is invalid! name:[%s] resource:[%s] %.f %.f %.f", name.c_str(),
                       resourceName.c_str(), p.x, p.y, p.z);
        return;
    }
    // A position read from the scene file arrives as the object's own field and keeps the scene's
    // height offset; a position given by a caller is taken as it is.
    const Vector3 placed = &p == &position ? offset : p;
    if (sceneNode) {
        sceneNode->setWorldPosition(placed);
        sceneNode->update(false);
    }
    position = placed;
    if (sceneNode)
        updateWorldBounds();
}

void GameObject::setOrientation(const Quaternion& q)
{
    orientation = q;
    if (!sceneNode)
        return;
    sceneNode->setWorldOrientation(q);
    sceneNode->update(false);
    updateWorldBounds();
}

void GameObject::setScale(const Vector3& s)
{
    scale = s;
    if (!sceneNode)
        return;
    if (s.x > 100.0f || s.y > 100.0f || s.z > 100.0f)
        ZELK_LOG_WARNING("GameObject %s one of scale %.2f %.2f %.2f is over %.2f, the resource is %s",
                         name.c_str(), s.x, s.y, s.z, 100.0, resourceName.c_str());
    sceneNode->setLocalScaling(s);
    sceneNode->update(false);
    updateWorldBounds();
}

void GameObject::prepare()
{
    if (state == 3)
        return;
    if (state == 0) {
        prepareResources();
        state = 2;
    }
    if (_prepare_obj())
        state = 3;
}

void GameObject::unprepareIfPrepared()
{
    if (state == 0)
        return;
    unprepare();
    state = 0;
}

const Matrix4& GameObject::getWorldMatrix()
{
    if (sceneNode)
        return sceneNode->getWorldMatrix();
    Matrix4 rotation;
    rotation.fromQuaternion(orientation);
    const float s[3] = {scale.x, scale.y, scale.z};
    worldMatrixCache = Matrix4::IDENTITY;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            worldMatrixCache.m[i][j] = s[i] * rotation.m[i][j];
    worldMatrixCache.m[3][0] = position.x;
    worldMatrixCache.m[3][1] = position.y;
    worldMatrixCache.m[3][2] = position.z;
    return worldMatrixCache;
}

float GameObject::getDistanceToCamera() const
{
    const Box& box = getWorldBox();
    SceneManager* manager = SceneManager::Instance();
    const Camera* camera =
        manager && manager->getMainCamera() ? manager->getMainCamera() : Camera::getActiveCamera();
    const Vector3 centre = (box.getMinimum() + box.getMaximum()) * 0.5f;
    const Vector3 size = box.getMaximum() - box.getMinimum();
    return (camera->getPosition() - centre).length() - 0.5f * std::max(size.x, size.z);
}

bool GameObject::isInFrustum(const Camera& camera) const
{
    const Box& box = getWorldBox();
    if (box.isNull())
        return true;
    CullVolume volume;
    std::copy(camera.getFrustumPlanes(), camera.getFrustumPlanes() + 6, volume.planes);
    return box.isVisible(volume);
}

} // namespace ZELK
