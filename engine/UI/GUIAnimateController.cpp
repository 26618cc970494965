#include "UI/GUIAnimateController.h"

#include <cmath>

#include "UI/GUIRenderManager.h"
#include "UI/GUIWindow.h"

namespace ZELK {

namespace {
float sign(float v)
{
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}
} // namespace

// --- Opening animations --------------------------------------------------------------------------

GUIAnimateController::GUIAnimateController(GUIWindow* window) : window_(window), saved_(window->GetArea()) {}

void GUIAnimateController::Start()
{
    started_ = false;
    if (type_ == 0)
        return;
    if (type_ == 1) {
        wholeTime_ = 500;
        bounce_ = saved_.max.x.offset * 0.14222223f;
    } else if (type_ == 5) {
        fadeState_ = -1;
        wholeTime_ = 600;
        needRT_ = false;
    }
    started_ = true;
    elapsed_ = 0;
}

void GUIAnimateController::Update(uint32_t elapsedMs)
{
    if (!started_)
        return;
    elapsed_ += elapsedMs;
    if (elapsed_ <= wholeTime_) {
        DoAnimate();
        return;
    }
    started_ = false;
    elapsed_ = 0;
    window_->SetArea(saved_);
    window_->SetAlpha(1.0f);
    if (type_ == 6)
        window_->SetRotateY(targetRotateY_);
}

void GUIAnimateController::DoAnimate()
{
    const float t = wholeTime_ ? float(elapsed_) / float(wholeTime_) : 1.0f;
    const URect& a = saved_;
    const Vector2 screen =
        GUIRenderManager::Instance() ? GUIRenderManager::Instance()->GetScreenSize() : Vector2();
    UVector2 pos = window_->GetArea().min;
    switch (type_) {
    case 1: {
        const float f = float(elapsed_) * 0.01f, e = bounce_ / 2;
        if (elapsed_ < 300)
            pos.x = UDim(a.min.x.scale - a.max.x.scale, a.min.x.offset - a.max.x.offset + e * f * f);
        else if (elapsed_ < 400)
            pos.x = UDim(a.min.x.scale, a.min.x.offset - e * (f - 3) * (f - 3));
        else
            pos.x = UDim(0, a.min.x.offset - e + e * (f - 4) * (f - 4));
        window_->SetPosition(pos);
        window_->SetAlpha(t);
        break;
    }
    case 2:
        pos.y = UDim((a.min.y.scale - a.max.y.scale) + a.max.y.scale * t,
                     (a.min.y.offset - a.max.y.offset) + a.max.y.offset * t);
        window_->SetPosition(pos);
        break;
    case 3:
        pos.x = UDim(a.min.x.scale * t, screen.x + (a.min.x.offset - screen.x) * t);
        window_->SetPosition(pos);
        break;
    case 4:
        pos.y = UDim(a.min.y.scale * t, screen.y + (a.min.y.offset - screen.y) * t);
        window_->SetPosition(pos);
        break;
    case 5:
        if (fadeState_ == -1) {
            fadeState_ = -2;
            elapsed_ = 0;
            break;
        }
        if (fadeState_ == -2) {
            fadeState_ = -3;
            needRT_ = true;
        }
        window_->SetAlpha(t);
        break;
    case 6:
        window_->SetRotateY(targetRotateY_ - rotateAngle_ + rotateAngle_ * t);
        break;
    default:
        break;
    }
}

// --- Flights -------------------------------------------------------------------------------------

GUIFlyAnimateController::GUIFlyAnimateController(GUIWindow* window)
    : window_(window), beginArea_(window->GetArea()), endArea_(window->GetArea())
{
}

void GUIFlyAnimateController::SetBeginArea()
{
    beginArea_ = window_->GetArea();
}
void GUIFlyAnimateController::SetEndArea()
{
    endArea_ = window_->GetArea();
}

bool GUIFlyAnimateController::mirrored(int32_t curveKind)
{
    return curveKind == 2 ||
           (curveKind == 3 && std::uniform_real_distribution<float>(0.0f, 2.0f)(random_) > 1.0f);
}

void GUIFlyAnimateController::Start()
{
    started_ = true;
    elapsed_ = 0;
    wholeTime_ = 800;
    onChangeAnimateInfo();
}

void GUIFlyAnimateController::onChangeAnimateInfo()
{
    const UVector2& b = beginArea_.min;
    switch (info_.flyType) {
    case 0:
        wholeTime_ = info_.flyTime;
        lineMotion(b, endArea_.min, info_.flyTime, info_.curveKind);
        break;
    case 1:
        wholeTime_ = info_.flyTime;
        curveMotion(b, endArea_.min, info_.flyTime, info_.acceleration, info_.curveKind);
        break;
    case 2: {
        wholeTime_ = info_.flyTime + 280;
        const float dx = endArea_.min.x.offset - b.x.offset, dy = endArea_.min.y.offset - b.y.offset;
        const float span = std::fabs(dx) + std::fabs(dy);
        const float s = span > 0 ? 150.0f / span : 0.0f;
        const float m = sign(dy) * std::fabs(dy) * s, n = sign(dx) * std::fabs(dx) * s;
        UVector2 side = b;
        int32_t kind = 1;
        if (mirrored(info_.curveKind)) {
            side.x.offset -= m;
            side.y.offset += n;
            kind = 2;
        } else {
            side.x.offset += m;
            side.y.offset -= n;
        }
        curveMotion(b, side, 280, 80.0f, kind);
        preMove_ = true;
        break;
    }
    default:
        break;
    }
    window_->SetPosition(b);
}

void GUIFlyAnimateController::clearMotion()
{
    for (int i = 0; i < 2; ++i)
        velocity_[i] = startVelocity_[i] = accel_[i] = 0;
}

void GUIFlyAnimateController::lineMotion(const UVector2& from, const UVector2& to, uint32_t ms,
                                         int32_t curveKind)
{
    clearMotion();
    const float dx = to.x.offset - from.x.offset, dy = to.y.offset - from.y.offset;
    const float T = float(ms) * 0.02f;
    if (T <= 0 || (dx == 0 && dy == 0))
        return; // nothing to cover, or no time to cover it: the window stays put
    if (curveKind == 1) {
        velocity_[0] = dx / T;
        velocity_[1] = dy / T;
        return;
    }
    const float a = info_.acceleration;
    float ax =
        dx == 0 ? 0 : (dy == 0 ? sign(dx) * a : sign(dx) * std::sqrt(a * a / ((dy / dx) * (dy / dx) + 1)));
    float ay =
        dy == 0 ? 0 : (dx == 0 ? sign(dy) * a : sign(dy) * std::sqrt(a * a / ((dx / dy) * (dx / dy) + 1)));
    if (curveKind == 3)
        ax = -ax, ay = -ay;
    accel_[0] = ax;
    accel_[1] = ay;
    startVelocity_[0] = dx / T - ax * T / 2;
    startVelocity_[1] = dy / T - ay * T / 2;
}

void GUIFlyAnimateController::curveMotion(const UVector2& from, const UVector2& to, uint32_t ms, float a,
                                          int32_t curveKind)
{
    clearMotion();
    const float dx = to.x.offset - from.x.offset, dy = to.y.offset - from.y.offset;
    const float T = float(ms) * 0.01f;
    if (T <= 0 || (dx == 0 && dy == 0))
        return;
    velocity_[0] = dx / T;
    velocity_[1] = dy / T;
    // Across the direction of travel: the arc leaves and rejoins the line at its ends.
    const float len = std::sqrt(dx * dx + dy * dy);
    accel_[0] = -dy / len * a;
    accel_[1] = dx / len * a;
    if (mirrored(curveKind))
        accel_[0] = -accel_[0], accel_[1] = -accel_[1];
    startVelocity_[0] = -accel_[0] * T / 2;
    startVelocity_[1] = -accel_[1] * T / 2;
}

void GUIFlyAnimateController::placeAt(const UVector2& base, float t)
{
    UVector2 p = base;
    p.x.offset = base.x.offset + (startVelocity_[0] + velocity_[0]) * t + accel_[0] * t * t / 2;
    p.y.offset = base.y.offset + (startVelocity_[1] + velocity_[1]) * t + accel_[1] * t * t / 2;
    window_->SetPosition(p);
}

void GUIFlyAnimateController::Update(uint32_t elapsedMs)
{
    if (!started_)
        return;
    elapsed_ += elapsedMs;
    if (elapsed_ > wholeTime_) {
        started_ = false;
        elapsed_ = 0;
        window_->SetArea(endArea_);
        return;
    }
    DoAnimate();
}

void GUIFlyAnimateController::DoAnimate()
{
    switch (info_.flyType) {
    case 0:
        placeAt(beginArea_.min, float(elapsed_) * 0.02f);
        break;
    case 1:
        placeAt(beginArea_.min, float(elapsed_) * 0.01f);
        break;
    case 2:
        if (preMove_ && elapsed_ < 280) {
            placeAt(beginArea_.min, float(elapsed_) * 0.01f);
            break;
        }
        if (preMove_) {
            currentBase_ = window_->GetArea().min;
            lineMotion(currentBase_, endArea_.min, info_.flyTime, 1);
            wholeTime_ = info_.flyTime;
            preMove_ = false;
            elapsed_ = 0;
        }
        placeAt(currentBase_, float(elapsed_) * 0.02f);
        break;
    default:
        break;
    }
}

} // namespace ZELK
