// Script tables of the engine's drawing and input records: "SimpleGeometryRenderer" (the debug
// drawing surface; the client's drawing objects derive from it) and "Touch". Renderers are owned by
// their creators and cross as plain pointers; a touch made by "new" belongs to the script value.
// The touch's window accessors join when the engine GUI's windows have a script class.

#include "LuaRegister/Template/ClassTable.h"
#include "LuaRegister/Template/Util/AutoRunner.h"
#include "LuaRegister/Template/Util/LinkAnchor.h"
#include "Tessolator/SimpleGeometryRenderer.h"
#include "UI/Touch.h"

MW_SCRIPT_API_ANCHOR(EngineRenderScript);

namespace LUA_REGISTER {

namespace {

using namespace ZELK;

// The kind arrives as a script number and is truncated.
std::shared_ptr<Touch> newTouch(double type, int32_t timeStamp)
{
    return std::make_shared<Touch>(int32_t(type), timeStamp);
}

AutoRunner g_simpleGeometryRenderer([](lua_State* L) {
    using R = SimpleGeometryRenderer;
    createClassTable<R>("SimpleGeometryRenderer", L)
        .addMethod("drawLine", &R::drawLine)
        .addMethod("drawAABB", &R::drawAABB)
        .addMethod("drawRect", &R::drawRect)
        .addMethod("drawTriangle", &R::drawTriangle)
        .addMethod("drawCircle", &R::drawCircle)
        .addMethod("drawSphere", &R::drawSphere)
        .addMethod("drawGrid", &R::drawGrid)
        .addMethod("setLineWidth", &R::setLineWidth);
});

AutoRunner g_touch([](lua_State* L) {
    createClassTable<Touch>("Touch", L)
        .addFunction("new", &newTouch)
        .addMethod("getType", &Touch::getType)
        .addMethod("setTouchType", &Touch::setTouchType)
        .addMethod("setTouchPoint", &Touch::setTouchPoint)
        .addMethod("getTouchPoint", &Touch::getTouchPoint)
        .addMethod("getStartPoint", &Touch::getStartPoint)
        .addMethod("getPrevPoint", &Touch::getPrevPoint)
        .addMethod("setIndex", &Touch::setIndex)
        .addMethod("getIndex", &Touch::getIndex)
        .addMethod("setLongTouchFlag", &Touch::setLongTouchFlag)
        .addMethod("getLongTouchFlag", &Touch::getLongTouchFlag)
        .addMethod("setScrollCancelFlag", &Touch::setScrollCancelFlag)
        .addMethod("getScrollCancelFlag", &Touch::getScrollCancelFlag)
        .addMethod("isMoved", &Touch::isMoved)
        .addMethod("isClick", &Touch::isClick)
        .addMethod("getTimeStamp", &Touch::getTimeStamp);
});

} // namespace

} // namespace LUA_REGISTER
