#include "UI/CoordConverter.h"

#include "UI/GUIRenderManager.h"
#include "UI/GUIWindow.h"

namespace ZELK {

namespace {

Vector2 screenSize()
{
    const GUIRenderManager* rm = GUIRenderManager::Instance();
    return rm ? rm->GetScreenSize() : Vector2(0, 0);
}

float whole(float v)
{
    return float(int32_t(v));
}

GUIRect shifted(const GUIRect& r, float dx, float dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

} // namespace

Vector2 CoordConverter::screenToWindow(const GUIWindow& w, const UVector2& p)
{
    const Vector2 s = screenSize();
    return {whole(p.x.asAbsolute(s.x)) - w.GetScreenX(), whole(p.y.asAbsolute(s.y)) - w.GetScreenY()};
}

Vector2 CoordConverter::screenToWindow1(const GUIWindow& w, const Vector2& p)
{
    return {p.x - w.GetScreenX(), p.y - w.GetScreenY()};
}

GUIRect CoordConverter::screenToWindow2(const GUIWindow& w, const URect& r)
{
    return screenToWindow3(w, r.ToPixelRect(screenSize()));
}

GUIRect CoordConverter::screenToWindow3(const GUIWindow& w, const GUIRect& r)
{
    return shifted(r, -w.GetScreenX(), -w.GetScreenY());
}

float CoordConverter::screenToWindowX(const GUIWindow& w, const UDim& x)
{
    return x.asAbsolute(screenSize().x) - w.GetScreenX();
}

float CoordConverter::screenToWindowX1(const GUIWindow& w, float x)
{
    return x - w.GetScreenX();
}

float CoordConverter::screenToWindowY(const GUIWindow& w, const UDim& y)
{
    return y.asAbsolute(screenSize().y) - w.GetScreenY();
}

float CoordConverter::screenToWindowY1(const GUIWindow& w, float y)
{
    return y - w.GetScreenY();
}

Vector2 CoordConverter::windowToScreen(const GUIWindow& w, const UVector2& p)
{
    const Vector2& s = w.GetPixelSize();
    return {w.GetScreenX() + whole(p.x.asAbsolute(s.x)), w.GetScreenY() + whole(p.y.asAbsolute(s.y))};
}

Vector2 CoordConverter::windowToScreen1(const GUIWindow& w, const Vector2& p)
{
    return {w.GetScreenX() + p.x, w.GetScreenY() + p.y};
}

GUIRect CoordConverter::windowToScreen2(const GUIWindow& w, const URect& r)
{
    return windowToScreen3(w, r.ToPixelRect(w.GetPixelSize()));
}

GUIRect CoordConverter::windowToScreen3(const GUIWindow& w, const GUIRect& r)
{
    return shifted(r, w.GetScreenX(), w.GetScreenY());
}

float CoordConverter::windowToScreenX(const GUIWindow& w, const UDim& x)
{
    return w.GetScreenX() + x.asAbsolute(w.GetPixelSize().x);
}

float CoordConverter::windowToScreenX1(const GUIWindow& w, float x)
{
    return w.GetScreenX() + x;
}

float CoordConverter::windowToScreenY(const GUIWindow& w, const UDim& y)
{
    return w.GetScreenY() + y.asAbsolute(w.GetPixelSize().y);
}

float CoordConverter::windowToScreenY1(const GUIWindow& w, float y)
{
    return w.GetScreenY() + y;
}

} // namespace ZELK
