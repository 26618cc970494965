#pragma once

// Positions, extents and rectangles between screen pixels and the pixel space of one window
// (origin at its top-left corner). Unified values resolve against the screen size going in and
// against the window's size coming out; the two-axis unified forms drop the fraction of the offset.

#include "Math/Vector2.h"
#include "UI/GUITypes.h"

namespace ZELK {

class GUIWindow;

struct CoordConverter
{
    static Vector2 screenToWindow(const GUIWindow& w, const UVector2& p);
    static Vector2 screenToWindow1(const GUIWindow& w, const Vector2& p);
    static GUIRect screenToWindow2(const GUIWindow& w, const URect& r);
    static GUIRect screenToWindow3(const GUIWindow& w, const GUIRect& r);
    static float screenToWindowX(const GUIWindow& w, const UDim& x);
    static float screenToWindowX1(const GUIWindow& w, float x);
    static float screenToWindowY(const GUIWindow& w, const UDim& y);
    static float screenToWindowY1(const GUIWindow& w, float y);

    static Vector2 windowToScreen(const GUIWindow& w, const UVector2& p);
    static Vector2 windowToScreen1(const GUIWindow& w, const Vector2& p);
    static GUIRect windowToScreen2(const GUIWindow& w, const URect& r);
    static GUIRect windowToScreen3(const GUIWindow& w, const GUIRect& r);
    static float windowToScreenX(const GUIWindow& w, const UDim& x);
    static float windowToScreenX1(const GUIWindow& w, float x);
    static float windowToScreenY(const GUIWindow& w, const UDim& y);
    static float windowToScreenY1(const GUIWindow& w, float y);
};

} // namespace ZELK
