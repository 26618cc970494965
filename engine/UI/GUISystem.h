#pragma once

// The root of the engine GUI: creates the render manager, font manager and window manager, keeps
// the root window and the logic screen size, updates the tree each frame and draws it, finds the
// window under a point and forgets destroyed windows everywhere it holds them.

#include <cstdint>
#include <map>
#include <vector>

#include "Math/Vector2.h"
#include "UI/GUITypes.h"
#include "Util/Singleton.h"

namespace ZELK {

class GUIWindow;
class Touch;

class GUISystem : public Singleton<GUISystem>
{
public:
    GUISystem();
    ~GUISystem() override;

    // Creates the managers and the root window for a screen of that size.
    bool Initialize(int32_t width, int32_t height);
    void Destroy();
    void Resize(int32_t width, int32_t height);

    GUIWindow* GetRootWindow() const { return root_; }
    void UpdateGUI(float elapsedMs);
    // Deletes the windows destroyed since the last frame, draws the tree and flushes the batches.
    void RenderGUI();
    // The topmost touchable window under a point of the screen, or null.
    GUIWindow* GetTargetWindow(const Vector2& point) const;

    float GetHitTestOffset() const { return hitTestOffset_; }
    void SetHitTestOffset(float o) { hitTestOffset_ = o; }

    // Root windows drawn into render targets of their own (scene windows) and windows placed in
    // the world or over heads; each keyed by its root.
    void AddSceneWindow(GUIWindow* root, int32_t width, int32_t height);
    void AddWorldWindow(GUIWindow* root, int32_t width, int32_t height);
    void AddHeadWindow(GUIWindow* root);
    Vector2 GetRootTargetSize(const GUIWindow* root) const;
    bool HasRecordOf(const GUIWindow* w) const;

    // Drops every pointer to the window: root, scene, world and head records, touches, the
    // scroll owner slot.
    void NotifyWindowDestroy(GUIWindow* w);

    // The touch being dispatched and its phase, set by the touch dispatch for the length of one
    // handler call (null and 0 outside it).
    enum TouchPhase : int32_t
    {
        kTouchPhaseNone = 0,
        kTouchPhaseDown = 1,
        kTouchPhaseUp = 2,
        kTouchPhaseMove = 3,
        kTouchPhaseCancel = 4,
    };
    void SetCurrentTouch(Touch* touch, int32_t phase)
    {
        currentTouch_ = touch;
        currentTouchPhase_ = touch ? phase : kTouchPhaseNone;
    }
    Touch* GetCurrentTouch() const { return currentTouch_; }
    int32_t GetCurrentTouchPhase() const { return currentTouchPhase_; }

    // The one window whose scroller drags: claiming succeeds only while the slot is empty.
    bool ClaimScrollOwner(GUIWindow* w);
    void ReleaseScrollOwner() { scrollOwner_ = nullptr; }
    GUIWindow* GetScrollOwner() const { return scrollOwner_; }

private:
    GUIWindow* root_ = nullptr;
    float hitTestOffset_ = 0.0f;
    std::map<GUIWindow*, Vector2> sceneWindows_;
    std::map<GUIWindow*, Vector2> worldWindows_;
    std::vector<GUIWindow*> headWindows_;
    bool ownsManagers_ = false;
    Touch* currentTouch_ = nullptr;
    int32_t currentTouchPhase_ = kTouchPhaseNone;
    GUIWindow* scrollOwner_ = nullptr;
};

} // namespace ZELK
