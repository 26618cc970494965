#include "Input/SceneInputHandler.h"

#include "Input/InputHandlers.h"
#include "Input/TouchRelease.h"
#include "Log/Log.h"
#include "Quarrin/cWorld/Quarrin.h"
#include "UI/Touch.h"
#include "game/EngineTime.h"

namespace QUARRIN {

namespace {

GameSettings* settings()
{
    Quarrin* root = Quarrin::Instance();
    return root ? &root->gameSettings : nullptr;
}

int32_t nowMs()
{
    return static_cast<int32_t>(GameClient::engineMilliseconds());
}

} // namespace

bool SceneInputHandler::handleInput(const TouchScreenInput& input)
{
    switch (input.subtype) {
    case TouchScreenInput::BEGIN:
        handleTouchesBegin(input);
        break;
    case TouchScreenInput::END:
        handleTouchesEnd(input);
        break;
    case TouchScreenInput::MOVE:
        handleTouchesMove(input);
        break;
    case TouchScreenInput::CANCEL:
        handleTouchesCancel(input);
        break;
    default:
        return false;
    }
    return input.removeConsumedTouches();
}

bool SceneInputHandler::handleInput(const MouseInput& input)
{
    if (input.subtype == MouseInput::WHEEL)
        return false;
    TouchScreenInput touches;
    return mouseAsTouches(input, touches) && handleInput(touches);
}

void SceneInputHandler::handleTouchesBegin(const TouchScreenInput& input)
{
    ZELK::TouchManager* touches = ZELK::TouchManager::Instance();
    if (!touches)
        return;
    for (const auto& t : input.touches) {
        if (touches->getTouch(t.id))
            continue;
        if (touches->getSceneTouchCount() > 0) {
            ZELK_LOG_INFO("handleTouchesBegin, sceneTouchCount > 0");
            return;
        }
        ZELK::Touch* touch = touches->createTouch(t.id, 2, nowMs());
        if (!touch)
            continue;
        input.consumedTouchIds.insert(t.id);
        touch->setTouchPoint(t.position, kBeginEndThreshold);
        touch->lastRawPosition = t.position;
        if (GameSettings* s = settings())
            s->startPointerTrack(t.position);
    }
}

void SceneInputHandler::handleTouchesMove(const TouchScreenInput& input)
{
    ZELK::TouchManager* touches = ZELK::TouchManager::Instance();
    if (!touches)
        return;
    GameSettings* s = settings();
    for (const auto& t : input.touches) {
        if (ZELK::Touch* touch = touches->getTouch(t.id)) {
            if (s && !s->outsideDeadZone(touch->lastRawPosition, t.position))
                continue;
            bool sceneMove = touch->type == 2;
            if (touch->type == 0 || touch->type == 1) {
                // A GUI touch dragged out into the scene becomes the scene touch when there is none;
                // one held by a GUI in the scene starts moving the scene only from its next move.
                input.consumedTouchIds.insert(t.id);
                const bool wasScreenGui = touch->type == 0;
                if (touches->getSceneTouchCount() == 0) {
                    touch->type = 2;
                    sceneMove = wasScreenGui;
                }
            }
            if (sceneMove) {
                input.consumedTouchIds.insert(t.id);
                touch->timeStamp = nowMs();
                touch->lastRawPosition = t.position;
                touch->setTouchPoint(t.position, kMoveThreshold);
            }
        }
        if (s) {
            if (s->pointerTracking)
                s->startPointerTrack(t.position);
            s->pointerPosition = t.position;
        }
    }
}

void SceneInputHandler::handleTouchesEnd(const TouchScreenInput& input)
{
    ZELK::TouchManager* touches = ZELK::TouchManager::Instance();
    if (!touches)
        return;
    GameSettings* s = settings();
    const int32_t sceneTouches = touches->getSceneTouchCount();
    DeferredTouchRelease release;
    int32_t ended = 0;
    ZELK::Touch* last = nullptr;
    for (const auto& t : input.touches) {
        ZELK::Touch* touch = touches->getTouch(t.id);
        if (!touch)
            continue;
        touch->lastRawPosition = t.position;
        if (touch->type != 2)
            continue;
        release.flag(t.id);
        input.consumedTouchIds.insert(t.id);
        touch->setTouchPoint(t.position, kBeginEndThreshold);
        if (s)
            s->stopPointerTrack();
        ++ended;
        last = touch;
    }
    if (s && ended == 1 && sceneTouches == 1 && touches->getSceneTouch1()) {
        if (!last->isClick()) {
            if (s->userAction == GameSettings::TOUCH_BEGIN)
                s->userAction = GameSettings::TOUCH_END;
        } else {
            s->userAction = GameSettings::CLICK;
            s->actionParam = last->id;
        }
    }
    release.release(*touches);
}

void SceneInputHandler::handleTouchesCancel(const TouchScreenInput& input)
{
    ZELK::TouchManager* touches = ZELK::TouchManager::Instance();
    if (!touches)
        return;
    GameSettings* s = settings();
    DeferredTouchRelease release;
    for (const auto& t : input.touches) {
        ZELK::Touch* touch = touches->getTouch(t.id);
        if (!touch || touch->type != 2)
            continue;
        release.flag(t.id);
        input.consumedTouchIds.insert(t.id);
        touch->lastRawPosition = t.position;
        touch->setTouchPoint(t.position, kBeginEndThreshold);
        if (s)
            s->stopPointerTrack();
    }
    if (s)
        s->userAction = GameSettings::NONE;
    release.release(*touches);
}

} // namespace QUARRIN
