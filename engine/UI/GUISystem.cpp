#include "UI/GUISystem.h"

#include <algorithm>

#include "UI/GUIFont.h"
#include "UI/GUIRenderManager.h"
#include "UI/GUIWindow.h"
#include "UI/GUIWindowManager.h"
#include "UI/Touch.h"

namespace ZELK {

GUISystem::GUISystem() = default;

GUISystem::~GUISystem()
{
    Destroy();
}

bool GUISystem::Initialize(int32_t width, int32_t height)
{
    if (ownsManagers_)
        return true;
    GUIRenderManager::create(width, height);
    if (!GUIFontManager::Instance())
        GUIFontManager::create();
    GUIWindowManager::create();
    ownsManagers_ = true;
    root_ = GUIWindowManager::Instance()->CreateGUIWindow("DefaultWindow", "__root__");
    if (!root_)
        return false;
    root_->SetArea(URect{UVector2(UDim(0, 0), UDim(0, 0)), UVector2(UDim(1, 0), UDim(1, 0))});
    root_->SetTouchable(false);
    return true;
}

void GUISystem::Destroy()
{
    if (!ownsManagers_)
        return;
    GUIWindowManager::destroy();
    root_ = nullptr;
    sceneWindows_.clear();
    worldWindows_.clear();
    headWindows_.clear();
    GUIFontManager::destroy();
    GUIRenderManager::destroy();
    ownsManagers_ = false;
}

void GUISystem::Resize(int32_t width, int32_t height)
{
    if (GUIRenderManager* rm = GUIRenderManager::Instance())
        rm->SetScreenSize(width, height);
    if (root_) {
        root_->NotifyScreenAreaChanged(true);
        root_->SetArea(root_->GetArea());
        root_->OnParentSized();
    }
}

void GUISystem::UpdateGUI(float elapsedMs)
{
    if (root_)
        root_->Update(elapsedMs);
    for (auto& s : std::map<GUIWindow*, Vector2>(sceneWindows_))
        s.first->Update(elapsedMs);
    for (GUIWindow* h : std::vector<GUIWindow*>(headWindows_))
        h->Update(elapsedMs);
}

void GUISystem::RenderGUI()
{
    if (GUIWindowManager* m = GUIWindowManager::Instance())
        m->CleanDeadPool();
    if (root_)
        root_->Render();
    if (GUIRenderManager* rm = GUIRenderManager::Instance())
        rm->Render();
}

GUIWindow* GUISystem::GetTargetWindow(const Vector2& point) const
{
    return root_ ? root_->GetTargetChildAtPosition(point) : nullptr;
}

void GUISystem::AddSceneWindow(GUIWindow* root, int32_t width, int32_t height)
{
    root->setRootKind(1);
    sceneWindows_[root] = Vector2(float(width), float(height));
}

void GUISystem::AddWorldWindow(GUIWindow* root, int32_t width, int32_t height)
{
    root->setRootKind(1);
    worldWindows_[root] = Vector2(float(width), float(height));
}

void GUISystem::AddHeadWindow(GUIWindow* root)
{
    root->setRootKind(1);
    headWindows_.push_back(root);
}

Vector2 GUISystem::GetRootTargetSize(const GUIWindow* root) const
{
    Vector2 size(0, 0);
    auto s = sceneWindows_.find(const_cast<GUIWindow*>(root));
    if (s != sceneWindows_.end())
        size = s->second;
    auto w = worldWindows_.find(const_cast<GUIWindow*>(root));
    if (w != worldWindows_.end())
        size = w->second;
    return size;
}

bool GUISystem::HasRecordOf(const GUIWindow* w) const
{
    GUIWindow* key = const_cast<GUIWindow*>(w);
    return root_ == w || sceneWindows_.count(key) || worldWindows_.count(key) ||
           std::find(headWindows_.begin(), headWindows_.end(), w) != headWindows_.end();
}

void GUISystem::NotifyWindowDestroy(GUIWindow* w)
{
    if (root_ == w)
        root_ = nullptr;
    sceneWindows_.erase(w);
    worldWindows_.erase(w);
    headWindows_.erase(std::remove(headWindows_.begin(), headWindows_.end(), w), headWindows_.end());
    if (TouchManager* touches = TouchManager::Instance())
        touches->forgetWindow(w);
    if (scrollOwner_ == w)
        scrollOwner_ = nullptr;
}

bool GUISystem::ClaimScrollOwner(GUIWindow* w)
{
    if (scrollOwner_)
        return false;
    scrollOwner_ = w;
    return true;
}

} // namespace ZELK
