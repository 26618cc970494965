#include "Util/GlobalProperty.h"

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
    setProperty("IsChina", false);
    setProperty("ScriptExceptionAssert", false);
    setProperty("DisableCheckBlockTouch", false);
    setProperty("LongTouchTime", int32_t(300));
    setProperty("UILongTouchTime", int32_t(1000));
    setProperty("MaxYMotion", -2.0f);
    if (clientMode) {
        setProperty("DisableRenderHeadText", false);
        setProperty("DebugSound", false);
        setProperty("CheckEntityIsLadder", false);
        setProperty("EnableEntityDistanceAlpha", false);
        setProperty("DisableThirdPersonCameraOffset", true);
        setProperty("HorizontalFollowSpeed", 0.7f);
        setProperty("ThirdPersonCameraHorizontalOffset", 0.7f);
        setProperty("ThirdPersonCameraVerticalOffset", 0.6f);
    } else {
        setProperty("MoveQueueSize", int32_t(10));
    }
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
