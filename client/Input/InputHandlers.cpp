#include "Input/InputHandlers.h"

#include "Log/Log.h"
#include "UI/Touch.h"

namespace QUARRIN {

bool InputStateRecorder::handleInput(const TouchScreenInput& input)
{
    if (input.subtype == TouchScreenInput::BEGIN && !input.touches.empty())
        lastPosition = input.touches.front().position;
    return false;
}

bool InputStateRecorder::handleInput(const MouseInput& input)
{
    if (input.subtype == MouseInput::LEFT_DOWN || input.subtype == MouseInput::RIGHT_DOWN)
        lastPosition = input.position;
    return false;
}

std::shared_ptr<InputStateRecorder> installDefaultHandlers(InputSystem& system)
{
    auto recorder = std::make_shared<InputStateRecorder>();
    // In the order of installation; the gizmo handler goes in before the GUI toolkit's although it
    // runs after it.
    const std::pair<std::shared_ptr<InputHandler>, float> chain[] = {
        {recorder, 200.0f},
        {std::make_shared<ClientEventSender>(), 250.0f},
        {std::make_shared<CaIndicatorInputHandler>(), 250.0f},
        {std::make_shared<EditorInputHandler>(), 300.0f},
        {std::make_shared<GizmoInputHandler>(), 550.0f},
        {std::make_shared<CEGUIInputHandler>(), 500.0f},
        {std::make_shared<LegacyUIInputHandler>(), 600.0f},
        {std::make_shared<SceneInputHandler>(), 700.0f},
        {std::make_shared<DefaultInputHandler>(), 800.0f},
    };
    for (const auto& [handler, priority] : chain)
        system.addHandler(handler, priority);
    return recorder;
}

} // namespace QUARRIN

namespace QUARRIN {

namespace {

void handleTouchesBegin(const TouchScreenInput& input, ZELK::TouchManager* touches)
{
    for (const auto& t : input.touches) {
        if (touches && touches->getTouch(t.id))
            ZELK_LOG_ERROR("handleTouchesBegin error touch already exist!");
        input.consumedTouchIds.insert(t.id);
    }
}

// End and cancel: a touch of another consumer (type 3) ends here; GUI and scene touches stay with
// their owners.
void handleTouchesRelease(const TouchScreenInput& input, ZELK::TouchManager* touches, const char* unknownType)
{
    for (const auto& t : input.touches) {
        if (ZELK::Touch* touch = touches ? touches->getTouch(t.id) : nullptr) {
            if (touch->type == 3)
                touches->destroyTouch(t.id);
            else if (touch->type < 0 || touch->type > 2)
                ZELK_LOG_ERROR(unknownType, touch->type);
        }
        input.consumedTouchIds.insert(t.id);
    }
}

void handleTouchesMove(const TouchScreenInput& input, ZELK::TouchManager* touches)
{
    for (const auto& t : input.touches) {
        const ZELK::Touch* touch = touches ? touches->getTouch(t.id) : nullptr;
        if (touch && (touch->type < 0 || touch->type > 3))
            ZELK_LOG_ERROR("handleTouchesMove error, unknown touch type occur, type=%d", touch->type);
        input.consumedTouchIds.insert(t.id);
    }
}

} // namespace

bool DefaultInputHandler::handleInput(const TouchScreenInput& input)
{
    ZELK::TouchManager* touches = ZELK::TouchManager::Instance();
    switch (input.subtype) {
    case TouchScreenInput::BEGIN:
        handleTouchesBegin(input, touches);
        break;
    case TouchScreenInput::END:
        handleTouchesRelease(input, touches, "handleTouchesEnd error, unknown touch type occur, type=%d");
        break;
    case TouchScreenInput::MOVE:
        handleTouchesMove(input, touches);
        break;
    case TouchScreenInput::CANCEL:
        handleTouchesRelease(input, touches, "handleTouchesCancel error, unknown touch type occur, type=%d");
        break;
    case TouchScreenInput::WHEEL:
        for (const auto& t : input.touches)
            input.consumedTouchIds.insert(t.id);
        break;
    default:
        return false;
    }
    return input.removeConsumedTouches();
}

bool DefaultInputHandler::handleInput(const MouseInput& input)
{
    TouchScreenInput touches;
    return mouseAsTouches(input, touches) && handleInput(touches);
}

bool mouseAsTouches(const MouseInput& mouse, TouchScreenInput& out)
{
    using Touch = TouchScreenInput::SingleTouch;
    const Touch left{0, mouse.position};
    const Touch right{1, mouse.position};
    switch (mouse.subtype) {
    case MouseInput::LEFT_DOWN:
        out.subtype = TouchScreenInput::BEGIN;
        out.touches = {left};
        return true;
    case MouseInput::LEFT_UP:
        out.subtype = TouchScreenInput::END;
        out.touches = {left};
        return true;
    case MouseInput::RIGHT_DOWN:
        out.subtype = TouchScreenInput::BEGIN;
        out.touches = {right};
        return true;
    case MouseInput::RIGHT_UP:
        out.subtype = TouchScreenInput::END;
        out.touches = {right};
        return true;
    case MouseInput::MOVE:
        out.subtype = TouchScreenInput::MOVE;
        out.touches = {left, right};
        return true;
    case MouseInput::CANCEL:
        out.subtype = TouchScreenInput::CANCEL;
        out.touches = {left, right};
        return true;
    case MouseInput::WHEEL:
        out.subtype = TouchScreenInput::WHEEL;
        out.touches = {left};
        return true;
    default:
        return false;
    }
}

} // namespace QUARRIN
