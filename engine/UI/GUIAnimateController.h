#pragma once

// Script-driven motions of one window: canned opening animations that end on the window's own
// area, and flights from a begin area to an end area along a line or an arc. Both change the
// window only through its public operations and do not own it.

#include <cstdint>
#include <random>

#include "UI/GUITypes.h"

namespace ZELK {

class GUIWindow;

class GUIAnimateController
{
public:
    explicit GUIAnimateController(GUIWindow* window);
    void Start();
    void Update(uint32_t elapsedMs);
    void DoAnimate();
    bool IsStarted() const { return started_; }
    int32_t GetAnimateType() const { return type_; }
    void SetAnimateType(int32_t type) { type_ = type; }
    uint32_t GetWholeTime() const { return type_ == 5 ? 600 : 0; }
    void SetWholeTime(uint32_t ms) { wholeTime_ = ms; }
    void SetWhloeTime(uint32_t ms) { wholeTime_ = ms; }
    void SetRotateAngle(float degrees) { rotateAngle_ = degrees; }
    void SetTargetRotateY(float degrees) { targetRotateY_ = degrees; }
    bool GetNeedRT() const { return needRT_; }
    void SetNeedRT(bool on) { needRT_ = on; }

private:
    int32_t type_ = 0;
    GUIWindow* window_;
    bool started_ = false;
    uint32_t elapsed_ = 0;
    uint32_t wholeTime_ = 300;
    URect saved_;
    float targetRotateY_ = 0, rotateAngle_ = 360, bounce_ = 0, fadeState_ = 0;
    bool needRT_ = true;
};

struct GUIFlyAnimatInfo
{
    int32_t flyType = 0;
    float acceleration = 100;
    int32_t curveKind = 1;
    uint32_t flyTime = 500;
};

class GUIFlyAnimateController
{
public:
    explicit GUIFlyAnimateController(GUIWindow* window);
    void Start();
    void Update(uint32_t elapsedMs);
    void DoAnimate();
    void onChangeAnimateInfo();
    const URect& GetBeginArea() const { return beginArea_; }
    const URect& GetEndArea() const { return endArea_; }
    void SetBeginArea();
    void SetBeginArea1(const URect& r) { beginArea_ = r; }
    void SetEndArea();
    void SetEndArea1(const URect& r) { endArea_ = r; }
    GUIFlyAnimatInfo& GetFlyAnimatInfo() { return info_; }
    void SetFlyTime(uint32_t ms) { wholeTime_ = ms; }
    int32_t GetAnimateType() const { return animateType_; }
    void SetAnimateType(int32_t t) { animateType_ = t; }
    bool GetNeedRT() const { return needRT_; }
    void SetNeedRT(bool on) { needRT_ = on; }
    bool IsStarted() const { return started_; }

private:
    // Motions from `from` to `to` over `ms`; a flight of zero length or zero time stands still.
    void lineMotion(const UVector2& from, const UVector2& to, uint32_t ms, int32_t curveKind);
    void curveMotion(const UVector2& from, const UVector2& to, uint32_t ms, float accel, int32_t curveKind);
    void clearMotion();
    void placeAt(const UVector2& base, float t);
    bool mirrored(int32_t curveKind);

    int32_t animateType_ = 0;
    GUIWindow* window_;
    bool started_ = false;
    uint32_t elapsed_ = 0;
    uint32_t wholeTime_ = 300;
    GUIFlyAnimatInfo info_;
    URect beginArea_, endArea_;
    UVector2 currentBase_;
    float velocity_[2] = {0, 0}, startVelocity_[2] = {0, 0}, accel_[2] = {0, 0};
    bool needRT_ = true;
    bool preMove_ = false;
    std::minstd_rand random_;
};

} // namespace ZELK
