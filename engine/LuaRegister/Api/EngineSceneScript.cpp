// Script tables of the engine scene: "Camera", "CameraMain", "CameraManager",
// "EngineSceneManager", "PlaneObject" and "PerformanceStatistics".

#include <lua.hpp>

#include "Debug/PerformanceStatistics.h"
#include "LuaRegister/Template/ClassTable.h"
#include "LuaRegister/Template/Util/AutoRunner.h"
#include "LuaRegister/Template/Util/LinkAnchor.h"
#include "LuaRegister/Template/ValueShapes.h"
#include "Render/Material.h"
#include "Scene/Camera.h"
#include "Scene/CameraMain.h"
#include "Scene/CameraManager.h"
#include "Scene/PlaneObject.h"
#include "Scene/SceneManager.h"

MW_SCRIPT_API_ANCHOR(EngineSceneScript);

namespace LUA_REGISTER {

namespace {

using ZELK::Camera;
using ZELK::CameraMain;
using ZELK::CameraManager;
using ZELK::Color;
using ZELK::PerformanceStatistics;
using ZELK::PlaneObject;
using ZELK::SceneLights;
using ZELK::SceneManager;
using ZELK::Vector3;
using ZELK::Vector4;

// --- cameras ------------------------------------------------------------------------------------

void activateCamera(Camera& c)
{
    Camera::setActive(&c);
}
void setProjectionMode(Camera& c, int32_t mode)
{
    c.setProjectionMode(uint8_t(mode));
}

AutoRunner g_camera([](lua_State* L) {
    createClassTable<Camera>("Camera", L)
        .addFunction("getActiveCamera", &Camera::getActiveCamera)
        .addMethod("setPosition", &Camera::setPosition)
        .addMethod("setTarget", &Camera::setTarget)
        .addMethod("setDirection", &Camera::setDirection)
        .addMethod("setUp", &Camera::setUp)
        .addMethod("yaw", &Camera::yaw)
        .addMethod("pitch", &Camera::pitch)
        .addMethod("roll", &Camera::roll)
        .addMethod("rotate", &Camera::rotate)
        .addMethod("move", &Camera::move)
        .addMethod("getPosition", &Camera::getPosition)
        .addMethod("getOrientation", &Camera::getOrientation)
        .addMethod("getDirection", &Camera::getDirection)
        .addMethod("getRight", &Camera::getRight)
        .addMethod("getUp", &Camera::getUp)
        .addMethod("setFov", &Camera::setFov)
        .addMethod("setFov2", &Camera::setFov2)
        .addMethod("setWidth", &Camera::setWidth)
        .addMethod("setHeight", &Camera::setHeight)
        .addMethod("setNearClip", &Camera::setNearClip)
        .addMethod("setFarClip", &Camera::setFarClip)
        .addMethod("getFov", &Camera::getFov)
        .addMethod("getWidth", &Camera::getWidth)
        .addMethod("getHeight", &Camera::getHeight)
        .addMethod("getNearClip", &Camera::getNearClip)
        .addMethod("getFarClip", &Camera::getFarClip)
        .addMethod("setActive", &activateCamera)
        .addMethod("update", &Camera::update)
        .addMethod("detach", &Camera::detach)
        .addMethod("attach", &Camera::attach)
        .addMethod("isOrthographic", &Camera::isOrthographic)
        .addMethod("setProjectionMode", &setProjectionMode)
        .addMethod("setOrthographicSize", &Camera::setOrthographicSize)
        .addMethod("getOrthographicSize", &Camera::getOrthographicSize)
        .addMethod("getName", &Camera::getName);
});

void addCameraShake(CameraMain& c, float delay, float size, float period, int32_t repeat, int32_t axis)
{
    c.addCameraShake(delay, size, period, repeat, int16_t(axis));
}

AutoRunner g_cameraMain([](lua_State* L) {
    createClassTable<CameraMain>("CameraMain", L)
        .inherit<Camera>("Camera")
        .addMethod("addCameraShake", &addCameraShake)
        .addMethod("addCameraShakeExtend", &CameraMain::addCameraShakeExtend)
        .addMethod("addCameraRotationShake", &CameraMain::addCameraRotationShake);
});

CameraManager* cameraManager()
{
    return CameraManager::Instance();
}
Camera* createCamera(CameraManager& m, std::string name, int32_t mode, bool fixedYawAxis)
{
    return m.createCamera(name, uint8_t(mode), fixedYawAxis);
}
CameraMain* createCameraMain(CameraManager& m, std::string name, int32_t mode, bool fixedYawAxis)
{
    return m.createCameraMain(name, uint8_t(mode), fixedYawAxis);
}
Camera* findCamera(CameraManager& m, std::string name)
{
    return m.findCamera(name);
}

AutoRunner g_cameraManager([](lua_State* L) {
    createClassTable<CameraManager>("CameraManager", L)
        .addFunction("Instance", &cameraManager)
        .addMethod("createCamera", &createCamera)
        .addMethod("createCameraMain", &createCameraMain)
        .addMethod("findCamera", &findCamera)
        .addMethod("getMainCamera", &CameraManager::getMainCamera);
});

// --- scene manager: lights ----------------------------------------------------------------------

SceneManager* sceneManager()
{
    return SceneManager::Instance();
}

// One light setter of the scene's lights, bound as a scene-manager method.
template <class... A> struct LightCall
{
    template <bool (SceneLights::*F)(int32_t, A...)> static bool slot(SceneManager& s, int32_t index, A... a)
    {
        return (s.getLights().*F)(index, a...);
    }
    template <void (SceneLights::*F)(A...)> static void set(SceneManager& s, A... a)
    {
        (s.getLights().*F)(a...);
    }
};

Vector4 colourVector(const Color& c)
{
    return Vector4(c.r, c.g, c.b, c.a);
}
bool setPointLightColor(SceneManager& s, int32_t slot, Color c)
{
    return s.getLights().setPointLightColor(slot, colourVector(c));
}
bool setSpotLightColor(SceneManager& s, int32_t slot, Color c)
{
    return s.getLights().setSpotLightColor(slot, colourVector(c));
}
Vector4 mainLightDir(SceneManager& s)
{
    return s.getLights().getMainLightDir();
}
template <const Color& (SceneLights::*F)() const> Color lightColour(SceneManager& s)
{
    return (s.getLights().*F)();
}
void setVirtualPointLight(SceneManager& s, int32_t id)
{
    s.getLights().setVirtualPointLight(id);
}

AutoRunner g_sceneManager([](lua_State* L) {
    using V3 = LightCall<const Vector3&>;
    using F = LightCall<float>;
    using C = LightCall<const Color&>;
    createClassTable<SceneManager>("EngineSceneManager", L)
        .addFunction("Instance", &sceneManager)
        .addMethod("setPointLightIntensity", &F::slot<&SceneLights::setPointLightIntensity>)
        .addMethod("setPointLightColor", &setPointLightColor)
        .addMethod("setPointLightPos", &V3::slot<&SceneLights::setPointLightPos>)
        .addMethod("setPointLightRadius", &F::slot<&SceneLights::setPointLightRadius>)
        .addMethod("setSpotLightIntensity", &F::slot<&SceneLights::setSpotLightIntensity>)
        .addMethod("setSpotLightColor", &setSpotLightColor)
        .addMethod("setSpotLightPos", &V3::slot<&SceneLights::setSpotLightPos>)
        .addMethod("setSpotLightDir", &V3::slot<&SceneLights::setSpotLightDir>)
        .addMethod("setSpotLightRadius", &F::slot<&SceneLights::setSpotLightRadius>)
        .addMethod("setSpotLightAngle", &F::slot<&SceneLights::setSpotLightAngle>)
        .addMethod("setVirtualPointLight", &setVirtualPointLight)
        .addMethod("setMainLightDir", &V3::set<&SceneLights::setMainLightDir>)
        .addMethod("setMainLightColor", &C::set<&SceneLights::setMainLightColor>)
        .addMethod("setSubLightColor", &C::set<&SceneLights::setSubLightColor>)
        .addMethod("setAmbientColor", &C::set<&SceneLights::setAmbientColor>)
        .addMethod("setBrightness", &C::set<&SceneLights::setBrightness>)
        .addMethod("getMainLightDir", &mainLightDir)
        .addMethod("getMainLightColor", &lightColour<&SceneLights::getMainLightColor>)
        .addMethod("getSubLightColor", &lightColour<&SceneLights::getSubLightColor>)
        .addMethod("getAmbientColor", &lightColour<&SceneLights::getAmbientColor>)
        .addMethod("getBrightness", &lightColour<&SceneLights::getBrightness>)
        .addMethod("addCameraShake", &SceneManager::addCameraShake)
        .addMethod("addCameraShakeExtend", &SceneManager::addCameraShakeExtend)
        .addMethod("getMainCamera", &SceneManager::getMainCamera);
});

// --- planes -------------------------------------------------------------------------------------

// Width and height, as two results.
int planeScale(lua_State* L)
{
    PlaneObject* p = LuaToCpp<PlaneObject*>::get(L, 1);
    if (!p)
        return luaL_error(L, "PlaneObject.getScale needs a plane");
    lua_pushnumber(L, p->getScale()[0]);
    lua_pushnumber(L, p->getScale()[1]);
    return 2;
}
Color planeColour(PlaneObject& p)
{
    const auto& c = p.getColor();
    return Color(c[0], c[1], c[2], c[3]);
}
void setPlaneColour(PlaneObject& p, Color c)
{
    p.setColor({c.r, c.g, c.b, c.a});
}

AutoRunner g_planeObject([](lua_State* L) {
    createClassTable<PlaneObject>("PlaneObject", L)
        .addFunction("Create", &PlaneObject::Create)
        .addMethod("getId", &PlaneObject::getId)
        .addMethod("getPosition", &PlaneObject::getPosition)
        .addMethod("setPosition", &PlaneObject::setPosition)
        .addMethod("getRotation", &PlaneObject::getRotation)
        .addMethod("setRotation", &PlaneObject::setRotation)
        .addRawFunction("getScale", &planeScale)
        .addMethod("setScale", &PlaneObject::setScale)
        .addMethod("getMaterial", &PlaneObject::getMaterial)
        .addMethod("setMaterial", &PlaneObject::setMaterial)
        .addMethod("getColor", &planeColour)
        .addMethod("setColor", &setPlaneColour);
});

// --- performance statistics ---------------------------------------------------------------------

// A histogram as a table of name -> whole seconds.
template <PerformanceStatistics::Histogram (*Get)()> int pushHistogram(lua_State* L)
{
    lua_newtable(L);
    for (const auto& [name, seconds] : Get()) {
        lua_pushinteger(L, lua_Integer(seconds));
        lua_setfield(L, -2, name.c_str());
    }
    return 1;
}

void recordCurrentTime(std::string name)
{
    PerformanceStatistics::RecordCurrentTime(name);
}
void startArea(std::string name)
{
    PerformanceStatistics::StartRecordCurrentAreaTime(name);
}
void stopArea(std::string name)
{
    PerformanceStatistics::StopRecordCurrentAreaTime(name);
}

AutoRunner g_performanceStatistics([](lua_State* L) {
    using P = PerformanceStatistics;
    createClassTable<P>("PerformanceStatistics", L)
        .addFunction("PrintResults", &P::PrintResults)
        .addFunction("ProfilePerformance", &P::ProfilePerformance)
        .addFunction("PrintRecordSeries", &P::PrintRecordSeries)
        .addFunction("SetCPUTimerEnabled", &P::SetCPUTimerEnabled)
        .addFunction("SetGPUTimerEnabled", &P::SetGPUTimerEnabled)
        .addFunction("SetGPUTimerNestingDepthLimit", &P::SetGPUTimerNestingDepthLimit)
        .addFunction("RecordCurrentTimeLua", &recordCurrentTime)
        .addFunction("StartRecordCurrentAreaTime", &startArea)
        .addFunction("StopRecordCurrentAreaTime", &stopArea)
        .addFunction("PrintRecordTimeString", &P::PrintRecordTimeString)
        .addFunction("SetEnableRecordTime", &P::SetEnableRecordTime)
        .addFunction("SetNeedPrintRecordTime", &P::SetNeedPrintRecordTime)
        .addFunction("GetJankCount", &P::GetJankCount)
        .addFunction("GetCPULastFrameRecordTotalTime", &P::GetCPULastFrameRecordTotalTime)
        .addFunction("GetGPULastFrameRecordTotalTime", &P::GetGPULastFrameRecordTotalTime)
        .addRawFunction("GetFpsInfo", &pushHistogram<&P::GetFpsInfo>)
        .addRawFunction("GetNetPingInfo", &pushHistogram<&P::GetNetPingInfo>)
        .addRawFunction("GetLogicPingInfo", &pushHistogram<&P::GetLogicPingInfo>);
});

} // namespace

} // namespace LUA_REGISTER
