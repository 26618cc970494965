// Script tables of the engine's math values: "NVector2", "NVector3", "NVector4", "NQuaternion" and
// "Matrix4". The vectors and quaternions cross as plain tables; the classes hold their component
// fields and the helpers that make and turn them.

#include <cmath>

#include "LuaRegister/Template/ClassTable.h"
#include "LuaRegister/Template/Util/AutoRunner.h"
#include "LuaRegister/Template/Util/LinkAnchor.h"
#include "Math/Matrix4.h"
#include "Math/ZelkMath.h"

MW_SCRIPT_API_ANCHOR(EngineMathScript);

namespace LUA_REGISTER {

namespace {

using ZELK::Quaternion;
using ZELK::Vector2;
using ZELK::Vector3;
using ZELK::Vector4;

Vector2 createVector2(float x, float y)
{
    return {x, y};
}

Vector3 createVector3(float x, float y, float z)
{
    return {x, y, z};
}

Vector4 createVector4(float x, float y, float z, float w)
{
    return {x, y, z, w};
}

// The first argument fills the first component, which for a quaternion is w.
Quaternion createQuaternion(float w, float x, float y, float z)
{
    return {w, x, y, z};
}

// v + 2w(u x v) + 2u x (u x v), with u the vector part; the quaternion is not normalised.
Vector3 multiplyVec3(Quaternion q, Vector3 v)
{
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = u.crossProduct(v);
    return v + t * (2.0f * q.w) + u.crossProduct(t) * 2.0f;
}

Quaternion fromVec3ToVec3(Vector3 from, Vector3 to)
{
    return Quaternion::rotationBetween(from, to);
}

Quaternion fromEulerAngle(float ax, float ay, float az)
{
    const float hx = ax * ZELK::Math::DEG_TO_RAD * 0.5f;
    const float hy = ay * ZELK::Math::DEG_TO_RAD * 0.5f;
    const float hz = az * ZELK::Math::DEG_TO_RAD * 0.5f;
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cz = std::cos(hz), sz = std::sin(hz);
    return {cz * cx * cy + sz * sx * sy, cz * sx * cy + sz * cx * sy, cz * cx * sy - sz * sx * cy,
            sz * cx * cy - cz * sx * sy};
}

AutoRunner g_vector2([](lua_State* L) {
    createClassTable<Vector2>("NVector2", L)
        .addFunction("Create", &createVector2)
        .addField("x", &Vector2::x)
        .addField("y", &Vector2::y);
});

AutoRunner g_vector3([](lua_State* L) {
    createClassTable<Vector3>("NVector3", L)
        .addFunction("Create", &createVector3)
        .addField("x", &Vector3::x)
        .addField("y", &Vector3::y)
        .addField("z", &Vector3::z);
});

AutoRunner g_vector4([](lua_State* L) {
    createClassTable<Vector4>("NVector4", L)
        .addFunction("Create", &createVector4)
        .addField("x", &Vector4::x)
        .addField("y", &Vector4::y)
        .addField("z", &Vector4::z)
        .addField("w", &Vector4::w);
});

AutoRunner g_quaternion([](lua_State* L) {
    createClassTable<Quaternion>("NQuaternion", L)
        .addFunction("Create", &createQuaternion)
        .addFunction("multiplyVec3", &multiplyVec3)
        .addFunction("FromVec3ToVec3", &fromVec3ToVec3)
        .addFunction("FromEulerAngle", &fromEulerAngle)
        .addField("w", &Quaternion::w)
        .addField("x", &Quaternion::x)
        .addField("y", &Quaternion::y)
        .addField("z", &Quaternion::z);
});

AutoRunner g_matrix4([](lua_State* L) { createClassTable<ZELK::Matrix4>("Matrix4", L); });

} // namespace

} // namespace LUA_REGISTER
