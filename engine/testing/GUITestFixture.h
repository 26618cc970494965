#pragma once

// A GUI system on a 640 x 480 screen with the font "HT16" (DejaVu Sans at 12 points), windows
// drawable and updatable; no renderer unless the test makes one first.

#include <gtest/gtest.h>

#include "UI/GUIFont.h"
#include "UI/GUISystem.h"
#include "UI/GUIWindow.h"
#include "UI/GUIWindowManager.h"

namespace ZELK {
namespace testing {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDroidFallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

class GUITest : public ::testing::Test
{
protected:
    void SetUp() override { startGUI(640, 480); }
    void TearDown() override { GUISystem::destroy(); }

    void startGUI(int32_t width, int32_t height)
    {
        GUISystem::create();
        ASSERT_TRUE(GUISystem::Instance()->Initialize(width, height));
        ASSERT_NE(GUIFontManager::Instance()->createFreeTypeFont("HT16", kDejaVuSans, 12.0f), nullptr);
    }

    GUIWindow* make(const char* type, const char* name, GUIWindow* parent = nullptr)
    {
        GUIWindow* w = GUIWindowManager::Instance()->CreateGUIWindow(type, name);
        (parent ? parent : root())->AddChildWindow(w);
        return w;
    }
    static GUIWindow* root() { return GUISystem::Instance()->GetRootWindow(); }
    static URect area(float x, float y, float w, float h)
    {
        URect r;
        r.min = UVector2(UDim(0, x), UDim(0, y));
        r.max = UVector2(UDim(0, x + w), UDim(0, y + h));
        return r;
    }
};

} // namespace testing
} // namespace ZELK
