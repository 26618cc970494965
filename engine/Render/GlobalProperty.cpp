#include "Render/GlobalProperty.h"

namespace ZELK {

namespace {
GlobalProperty* g_globalProperty = nullptr;
}

GlobalProperty::GlobalProperty(bool clientMode)
{
    g_globalProperty = this;
    init(clientMode);
}

void GlobalProperty::init(bool clientMode)
{
    ZELK_LOG_INFO("GlobalProperty::init()");
    values_.clear();
    values_["IsChina"] = false;
    values_["ScriptExceptionAssert"] = false;
    values_["DisableCheckBlockTouch"] = false;
    values_["LongTouchTime"] = int32_t(300);
    values_["UILongTouchTime"] = int32_t(1000);
    values_["MaxYMotion"] = -2.0f;
    if (clientMode) {
        values_["DisableRenderHeadText"] = false;
        values_["DebugSound"] = false;
        values_["CheckEntityIsLadder"] = false;
        values_["EnableEntityDistanceAlpha"] = false;
        values_["DisableThirdPersonCameraOffset"] = true;
        values_["HorizontalFollowSpeed"] = 0.7f;
        values_["ThirdPersonCameraHorizontalOffset"] = 0.7f;
        values_["ThirdPersonCameraVerticalOffset"] = 0.6f;
    } else {
        values_["MoveQueueSize"] = int32_t(10);
    }
}

void GlobalProperty::setProperty(const String& name, Value value)
{
    auto it = values_.find(name);
    if (it == values_.end())
        values_.emplace(name, std::move(value));
    else if (it->second.index() == value.index())
        it->second = std::move(value);
}

GlobalProperty::~GlobalProperty()
{
    if (g_globalProperty == this)
        g_globalProperty = nullptr;
}

GlobalProperty* GlobalProperty::getSingletonPtr()
{
    return g_globalProperty;
}

} // namespace ZELK
