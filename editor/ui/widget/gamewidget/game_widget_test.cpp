// The game view on the game core under Xvfb: the engine's frame drawn letterboxed in the dark
// border, refitted and redrawn after a resize, the zoom mode's scroll bars, and the input that
// reaches the kernel's scene tools.

#include "ui/widget/gamewidget/game_widget.h"

#include "estate.h"
#include "game_entry.h"
#include "gamecore.h"
#include "gameenv.h"
#include "mapwright.h"
#include "preferences.h"
#include "recording_transport.h"

#include "Input/InputSystem.h"
#include "ui/widget/gamewidget/game_scene.h"
#include "ui/widget/gamewidget/game_view.h"
#include "ui/widget/gamewidget/game_viewport.h"
#include "ui/widget/gamewidget/lock_item.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsRectItem>
#include <QImage>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Runs the event loop until cond holds or ten seconds pass (frames are slow under the sanitizers).
template <typename Cond> bool WaitFor(Cond cond)
{
    QElapsedTimer timer;
    timer.start();
    while (!cond() && timer.elapsed() < 10000)
        QTest::qWait(10);
    return cond();
}

// What the screen shows: the widget, with the game view's window's picture over the place of its
// container (a grab of the widgets sees only the empty container under that native window).
QImage Shot(GameWidget& widget, const char* name)
{
    const QImage picture = widget.View()->ViewPort()->grabFramebuffer();
    QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    painter.drawImage(widget.View()->viewport()->mapTo(&widget, QPoint(0, 0)), picture);
    painter.end();
    image.save(QStringLiteral("%1.png").arg(QLatin1String(name)));
    return image;
}

class GameViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (HasDisplay() && !GameCore::GetInst().GetScene(0)) {
            // An empty game in the working folder's "editor" folder, where opened games live.
            QDir().mkpath(QStringLiteral("editor/game_view_test"));
            g_editor_dir = QDir(QStringLiteral("editor")).absolutePath().toStdString();
            g_editor_dir_name = "editor";
            g_game_name = "game_view_test";
            ready_ = GameCore::GetInst().Init();
        }
    }

    void SetUp() override
    {
        if (!HasDisplay())
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        ASSERT_TRUE(ready_);
        GameCore::GetInst().GetGameScene()->SetTheme(0);
        Preferences::GetInst().SetResolutionScale(1280, 720);
    }

    // Frames counted by the scene's frame signal.
    int frames_ = 0;
    static bool ready_;
};

bool GameViewTest::ready_ = false;

TEST_F(GameViewTest, ShowsTheEngineFrameLetterboxedAndRefitsOnResize)
{
    GameWidget widget;
    QObject::connect(&GameCore::GetInst(), &GameCore::onFrameUpdate, &widget,
                     [this](int id, int) { frames_ += id == 0; });
    widget.resize(800, 600);
    widget.show();
    ASSERT_TRUE(WaitFor([&] { return frames_ >= 3; })) << "the frame loop did not run";

    // 1280 x 720 into 800 x 600: a picture of 800 x 450 at y 75, less the one-pixel border.
    QWidget* port = widget.View()->viewport();
    EXPECT_EQ(port->geometry(), QRect(0, 75, 798, 448));
    EXPECT_EQ(widget.View()->ViewPort()->size(), QSize(798, 448));
    EXPECT_EQ(GameCore::GetInst().GetScene(0)->Fbo()->size(), QSize(798, 448));

    const QImage shot = Shot(widget, "game_view_800x600");
    const QColor border(QStringLiteral("#252529"));
    EXPECT_EQ(QColor(shot.pixel(400, 20)), border);
    EXPECT_EQ(QColor(shot.pixel(400, 590)), border);
    const QColor dark(41, 41, 43); // the engine's frame in the dark theme
    EXPECT_EQ(QColor(shot.pixel(400, 300)), dark);
    EXPECT_EQ(QColor(shot.pixel(10, 100)), dark);

    // A taller widget: the picture is refitted, the framebuffer object made anew and filled.
    const int before = frames_;
    GameCore::GetInst().GetGameScene()->SetTheme(1);
    widget.resize(640, 700);
    ASSERT_TRUE(WaitFor([&] { return frames_ >= before + 3; }));
    EXPECT_EQ(port->geometry(), QRect(0, 170, 638, 358));
    EXPECT_EQ(GameCore::GetInst().GetScene(0)->Fbo()->size(), QSize(638, 358));
    const QImage resized = Shot(widget, "game_view_640x700");
    EXPECT_EQ(QColor(resized.pixel(320, 100)), border);
    EXPECT_EQ(QColor(resized.pixel(320, 350)), QColor(225, 225, 230)); // the light theme's frame
    EXPECT_EQ(QColor(resized.pixel(630, 520)), QColor(225, 225, 230));
}

TEST_F(GameViewTest, ZoomModeShowsScrollBarsThatMoveTheView)
{
    GameWidget widget;
    widget.resize(600, 400);
    widget.show();
    QTest::qWait(20);
    EXPECT_FALSE(widget.horizontalScrollBar()->isVisible());

    int zoomIn = 0, zoomOut = 0;
    QObject::connect(widget.View(), &GameGraphicsView::OnZoomIn, [&] { ++zoomIn; });
    QObject::connect(widget.View(), &GameGraphicsView::OnZoomOut, [&] { ++zoomOut; });
    QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget.viewport(), &up);
    EXPECT_EQ(zoomIn, 1);

    widget.SetZoomMode(true);
    widget.View()->resize(1000, 800); // zoomed in: the view is larger than the widget
    widget.UpdateScrollBars();
    EXPECT_EQ(widget.horizontalScrollBar()->minimum(), -200);
    EXPECT_EQ(widget.horizontalScrollBar()->maximum(), 200);
    widget.horizontalScrollBar()->setValue(50);
    EXPECT_EQ(widget.View()->x(), (600 - 1000) / 2 - 50);
    EXPECT_EQ(zoomOut, 0);
}

// Input of the view reaches the kernel's scene tools (and the game, which takes what no item took).
class GameViewInputTest : public GameViewTest
{
protected:
    void SetUp() override
    {
        GameViewTest::SetUp();
        if (IsSkipped())
            return;
        widget_.resize(800, 600);
        widget_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget_));
        kernel_.ClearRequests();
    }

    QWidget* Port() { return widget_.View()->viewport(); }
    // A pointer move over the viewport with the buttons held (QTest moves only the cursor).
    void Move(QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(Port(), &move);
    }
    std::vector<std::string> Sent(const char* type) { return kernel_.RequestsOf(type); }

    RecordingTransport kernel_;
    GameWidget widget_;
};

TEST_F(GameViewInputTest, KeysMouseAndWheelReachTheKernel)
{
    QTest::keyPress(widget_.View(), Qt::Key_W);
    QTest::keyRelease(widget_.View(), Qt::Key_W);
    QTest::keyPress(widget_.View(), Qt::Key_F2);
    EXPECT_EQ(Sent("KEY_EVENT"),
              (std::vector<std::string>{R"({"params":["Press",87],"proto":"SCENE","type":"KEY_EVENT"})",
                                        R"({"params":["Release",87],"proto":"SCENE","type":"KEY_EVENT"})",
                                        R"({"params":["Press",113],"proto":"SCENE","type":"KEY_EVENT"})"}));
    // Every key press asks about a lock at once.
    EXPECT_EQ(Sent("HOVER_REMAIN").size(), 2u);

    // The left press is the editor fronts' unless they hand it over; its release always goes.
    QTest::mousePress(Port(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    QTest::mouseRelease(Port(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    widget_.View()->SetBlockLeftPress(false);
    QTest::mousePress(Port(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    Move(QPoint(12, 22), Qt::LeftButton);
    QTest::mouseRelease(Port(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 22));
    EXPECT_EQ(
        Sent("MOUSE_EVENT"),
        (std::vector<std::string>{R"({"params":["Release",100,50,1],"proto":"SCENE","type":"MOUSE_EVENT"})",
                                  R"({"params":["Press",10,20,1],"proto":"SCENE","type":"MOUSE_EVENT"})",
                                  R"({"params":["Move",12,22,1],"proto":"SCENE","type":"MOUSE_EVENT"})",
                                  R"({"params":["Release",12,22,1],"proto":"SCENE","type":"MOUSE_EVENT"})"}));

    // The kernel gets the running count of notches; Ctrl + wheel zooms instead.
    for (int i = 0; i < 3; ++i) {
        QWheelEvent wheel(QPointF(5, 5), Port()->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Port(), &wheel);
    }
    QWheelEvent zoom(QPointF(5, 5), Port()->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Port(), &zoom);
    const auto wheels = Sent("MOUSE_WHEEL");
    ASSERT_EQ(wheels.size(), 3u);
    EXPECT_EQ(wheels[2], R"({"params":[3],"proto":"SCENE","type":"MOUSE_WHEEL"})");
}

// What the window system delivers to the view's native window is the view's input.
TEST_F(GameViewInputTest, InputOfTheNativeWindowReachesTheView)
{
    QWindow* window = widget_.View()->ViewPort();
    QTest::keyPress(window, Qt::Key_W);
    QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, QPoint(40, 30));
    QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_EQ(Sent("KEY_EVENT"),
              std::vector<std::string>{R"({"params":["Press",87],"proto":"SCENE","type":"KEY_EVENT"})"});
    const auto mouse = Sent("MOUSE_EVENT");
    for (const char* expected : {R"({"params":["Press",40,30,2],"proto":"SCENE","type":"MOUSE_EVENT"})",
                                 R"({"params":["Release",40,30,2],"proto":"SCENE","type":"MOUSE_EVENT"})"})
        EXPECT_NE(std::find(mouse.begin(), mouse.end(), expected), mouse.end()) << expected;
}

// Records what reaches the game client's input chain, taking nothing.
struct RecordingInput : QUARRIN::InputHandler
{
    std::vector<std::string> seen;
    bool handleInput(const QUARRIN::KeyboardInput& input) override
    {
        seen.push_back("key " + std::to_string(input.subtype) + " " + std::to_string(input.code));
        return false;
    }
    bool handleInput(const QUARRIN::TouchScreenInput& input) override
    {
        for (const auto& t : input.touches)
            seen.push_back("touch " + std::to_string(input.subtype) + " " + std::to_string(t.id) + " " +
                           std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y)));
        return false;
    }
};

TEST_F(GameViewInputTest, KeysAndPointerReachTheGameClientsInput)
{
    QUARRIN::InputSystem* input = QUARRIN::InputSystem::Instance();
    ASSERT_NE(input, nullptr) << "the game client is not running";
    auto recorder = std::make_shared<RecordingInput>();
    input->addHandler(recorder, -1000.0f);
    QTest::keyPress(widget_.View(), Qt::Key_A);
    QTest::keyRelease(widget_.View(), Qt::Key_A);
    QTest::mousePress(Port(), Qt::RightButton, Qt::NoModifier, QPoint(40, 30));
    QTest::mouseRelease(Port(), Qt::RightButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_EQ(recorder->seen,
              (std::vector<std::string>{"key 1 65", "key 2 65", "touch 1 1 40,30", "touch 2 1 40,30"}));
}

// Keeps the window system's own focus changes away from a view, so that only the test's focus
// events reach it: other tests' windows on the same display may take the focus at any time.
class IgnoreWindowSystemFocus : public QObject
{
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
               event->spontaneous();
    }
};

TEST_F(GameViewInputTest, LosingFocusReleasesHeldButtonsRightFirst)
{
    IgnoreWindowSystemFocus ignoreFocus;
    widget_.View()->installEventFilter(&ignoreFocus);
    widget_.View()->SetBlockLeftPress(false);
    widget_.View()->setFocus();
    QTest::mousePress(Port(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(30, 40), Qt::RightButton,
                      Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Port(), &right);
    int rightClicks = 0;
    QObject::connect(widget_.View(), &GameGraphicsView::uieditor_gamewidget_on_click_RightButton,
                     [&] { ++rightClicks; });
    kernel_.ClearRequests();
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(widget_.View(), &out);
    EXPECT_EQ(
        Sent("MOUSE_EVENT"),
        (std::vector<std::string>{R"({"params":["Release",30,40,2],"proto":"SCENE","type":"MOUSE_EVENT"})",
                                  R"({"params":["Release",30,40,1],"proto":"SCENE","type":"MOUSE_EVENT"})"}));
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(Sent("LOST_FOCUS").size(), 1u);
}

TEST_F(GameViewInputTest, ALockedObjectShowsTheLockAndItsClickUnlocksThere)
{
    kernel_.On("HOVER_REMAIN", R"({"result":{"isLocked":"true","id":"part7"}})");
    Move(QPoint(200, 150));
    LockItem* lock = widget_.View()->Lock();
    ASSERT_TRUE(WaitFor([&] { return lock->isVisible(); })) << "the resting pointer was never asked about";
    EXPECT_EQ(lock->Id(), "part7");
    // The view's window draws the icon over the game's frame.
    const QImage picture = widget_.View()->ViewPort()->grabFramebuffer();
    const QRect icon =
        widget_.View()->mapFromScene(lock->sceneBoundingRect()).boundingRect() & picture.rect();
    int drawn = 0;
    for (int y = icon.top(); y <= icon.bottom(); ++y)
        for (int x = icon.left(); x <= icon.right(); ++x)
            drawn += QColor(picture.pixel(x, y)) != QColor(41, 41, 43);
    EXPECT_GT(drawn, 20) << "no icon in the picture";
    EXPECT_EQ(Sent("HOVER_REMAIN")[0],
              R"({"params":["HOVER_REMAIN",200,150,0],"proto":"SCENE","type":"HOVER_REMAIN"})");

    QTest::mouseClick(Port(), Qt::LeftButton, Qt::NoModifier,
                      widget_.View()->mapFromScene(lock->boundingRect().center()));
    EXPECT_FALSE(lock->isVisible());
    EXPECT_EQ(Sent("HOVER_UNLOCK"),
              std::vector<std::string>{
                  R"({"params":["HOVER_UNLOCK",200,150,1],"proto":"SCENE","type":"HOVER_UNLOCK"})"});
    EXPECT_EQ(Sent("LOST_FOCUS").size(), 1u);
    // The press on the icon was the icon's: the game and the kernel's tools never saw it.
    EXPECT_TRUE(Sent("MOUSE_EVENT").empty() || Sent("MOUSE_EVENT")[0].find("Press") == std::string::npos);

    // Unlocked: the icon goes and the questions stop.
    kernel_.On("HOVER_REMAIN", R"({"result":{"isLocked":"false","id":""}})");
    Move(QPoint(400, 300));
    ASSERT_TRUE(WaitFor([&] { return !lock->isVisible() && lock->Id().empty(); }));
}

} // namespace

namespace {

// The rectangle pick's item is in the scene exactly while a pick runs, at the picked rectangle.
TEST(GameViewRectPick, TheRectangleFollowsThePick)
{
    GameWidget widget;
    GameGraphicsView* view = widget.View();
    QGraphicsRectItem* item = view->RectPick();
    EXPECT_EQ(item->scene(), nullptr);
    emit EditState::GetInst().onRectPickStateChanged(true);
    EXPECT_EQ(item->scene(), view->Scene());
    EXPECT_EQ(item->rect(), QRectF());
    emit EditState::GetInst().onRectPickRegionChanged(QRectF(10, 20, 30, 40));
    EXPECT_EQ(item->rect(), QRectF(10, 20, 30, 40));
    emit EditState::GetInst().onRectPickStateChanged(false);
    EXPECT_EQ(item->scene(), nullptr);
}

} // namespace
