#include "Scene/CameraManager.h"

#include <algorithm>

#include "Log/Log.h"
#include "Scene/CameraMain.h"

namespace ZELK {

CameraManager::~CameraManager()
{
    for (auto& entry : mCameras)
        delete entry.second;
    mCameras.clear();
    mMainCameras.clear();
}

Camera* CameraManager::createCamera(const std::string& name, uint8_t projectionMode, bool fixedYawAxis)
{
    if (Camera* existing = findCamera(name))
        return existing;
    Camera* camera = new Camera(projectionMode, fixedYawAxis);
    camera->setName(name);
    mCameras.emplace(name, camera);
    return camera;
}

CameraMain* CameraManager::createCameraMain(const std::string& name, uint8_t projectionMode,
                                            bool fixedYawAxis)
{
    if (Camera* existing = findCamera(name)) {
        auto main = std::find(mMainCameras.begin(), mMainCameras.end(), existing);
        if (main != mMainCameras.end())
            return *main;
        ZELK_LOG_ERROR("ZELK::CameraManager::createCameraMain: \"%s\" is already a camera that is not a main "
                       "camera",
                       name.c_str());
        return nullptr;
    }
    CameraMain* camera = new CameraMain(projectionMode, fixedYawAxis);
    camera->setName(name);
    mCameras.emplace(name, camera);
    mMainCameras.push_back(camera);
    return camera;
}

Camera* CameraManager::findCamera(const std::string& name) const
{
    auto it = mCameras.find(name);
    return it == mCameras.end() ? nullptr : it->second;
}

void CameraManager::onWindowResize(uint32_t width, uint32_t height)
{
    for (auto& entry : mCameras) {
        Camera* camera = entry.second;
        if (!camera->isFollowWindowSize())
            continue;
        camera->setWidth(width);
        camera->setHeight(height);
        camera->update();
    }
}

} // namespace ZELK
