#pragma once

// The client's off-screen photographer: numbered preview scenes, each showing one model with its
// own camera, rendered into whatever framebuffer is bound. Scenes are numbered 1, 2, 3 ... in the
// order they are made and numbers are never reused.
//
// Models are not loaded yet (actors, meshes, effects and blocks have no client side to load them
// into), so SetModel and Snapshot answer false; scenes, sizes and cameras are kept.

#include "Math/Vector3.h"

#include <map>
#include <string>
#include <vector>

namespace ZELK {
class Camera;
}

class Photographer
{
public:
    static Photographer* Instance();

    int CreateScene();
    void DestroyScene(int id);
    bool Update(int id);
    bool Resize(int id, int width, int height);
    bool SetModel(int id, const std::string& type, const std::string& model);
    bool SetCamera(int id, const ZELK::Vector3& pos, const ZELK::Vector3& target);
    bool GetCamera(int id, ZELK::Vector3& pos, ZELK::Vector3& target);
    bool SetCameraPointer(int id, ZELK::Vector3* pos, ZELK::Vector3* target);
    bool GetCameraPointer(int id, ZELK::Camera*& camera);
    std::string HandleSceneEvent(int id, const std::string& name, const std::vector<std::string>& args);
    bool Snapshot(int id, std::vector<unsigned char>& buffer);
    // Refreshes the previews of that file in every scene showing a model of the kind.
    void ApplyToModelFile(const std::string& kind, const std::string& file);

private:
    struct Scene
    {
        int width = 0, height = 0;
        ZELK::Vector3 pos{0, 0, 10}, target{0, 0, 0};
        ZELK::Vector3* followPos = nullptr;
        ZELK::Vector3* followTarget = nullptr;
    };
    Scene* Find(int id);

    int count_ = 0;
    std::map<int, Scene> scenes_;
};
