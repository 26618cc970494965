#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Util/Singleton.h"

namespace ZELK {

class Camera;
class CameraMain;

// The registry of cameras by name; it owns every camera it made.
class CameraManager : public Singleton<CameraManager>
{
public:
    CameraManager() = default;
    ~CameraManager() override;

    // A taken name returns the camera registered under it, the other arguments ignored.
    Camera* createCamera(const std::string& name, uint8_t projectionMode, bool fixedYawAxis);
    // As createCamera; null (with a log line) when the name belongs to a plain camera.
    CameraMain* createCameraMain(const std::string& name, uint8_t projectionMode, bool fixedYawAxis);
    Camera* findCamera(const std::string& name) const;
    Camera* getMainCamera() const { return findCamera("mainCamera"); }
    // Every camera that follows the window takes the new size and is updated.
    void onWindowResize(uint32_t width, uint32_t height);
    const std::vector<CameraMain*>& getMainCameras() const { return mMainCameras; }

private:
    std::unordered_map<std::string, Camera*> mCameras;
    std::vector<CameraMain*> mMainCameras;
};

} // namespace ZELK
