#include "photographer/photographer.h"

Photographer* Photographer::Instance()
{
    static Photographer photographer;
    return &photographer;
}

Photographer::Scene* Photographer::Find(int id)
{
    auto it = scenes_.find(id);
    return it == scenes_.end() ? nullptr : &it->second;
}

int Photographer::CreateScene()
{
    scenes_[++count_] = Scene();
    return count_;
}

void Photographer::DestroyScene(int id)
{
    scenes_.erase(id);
}

bool Photographer::Update(int id)
{
    Scene* scene = Find(id);
    if (!scene)
        return false;
    if (scene->followPos)
        scene->pos = *scene->followPos;
    if (scene->followTarget)
        scene->target = *scene->followTarget;
    return true;
}

bool Photographer::Resize(int id, int width, int height)
{
    Scene* scene = Find(id);
    if (!scene)
        return false;
    scene->width = width;
    scene->height = height;
    return true;
}

bool Photographer::SetModel(int id, const std::string& type, const std::string& model)
{
    return false;
}

bool Photographer::SetCamera(int id, const ZELK::Vector3& pos, const ZELK::Vector3& target)
{
    Scene* scene = Find(id);
    if (!scene)
        return false;
    scene->pos = pos;
    scene->target = target;
    return true;
}

bool Photographer::GetCamera(int id, ZELK::Vector3& pos, ZELK::Vector3& target)
{
    Scene* scene = Find(id);
    if (!scene)
        return false;
    pos = scene->pos;
    target = scene->target;
    return true;
}

bool Photographer::SetCameraPointer(int id, ZELK::Vector3* pos, ZELK::Vector3* target)
{
    Scene* scene = Find(id);
    if (!scene)
        return false;
    scene->followPos = pos;
    scene->followTarget = target;
    return true;
}

bool Photographer::GetCameraPointer(int id, ZELK::Camera*& camera)
{
    camera = nullptr;
    return false;
}

std::string Photographer::HandleSceneEvent(int id, const std::string& name,
                                           const std::vector<std::string>& args)
{
    return std::string();
}

bool Photographer::Snapshot(int id, std::vector<unsigned char>& buffer)
{
    return false;
}

void Photographer::ApplyToModelFile(const std::string& kind, const std::string& file) {}
