#pragma once

// The names under which the engine's UI windows fire their events; subscribers name an event by
// the same text (exact, case-sensitive). Windows and widgets take their names from here.

namespace ZELK {

inline constexpr const char* EVENT_BUTTON_CLICK = "ButtonClick";
inline constexpr const char* EVENT_CHECK_STATE_CHANGED = "CheckStateChanged";
inline constexpr const char* EVENT_EDIT_TEXT_INPUT = "EditTextInput";
inline constexpr const char* EVENT_MOTION_RELEASE = "MotionRelease";
inline constexpr const char* EVENT_RADIO_STATE_CHANGED = "RadioStateChanged";
inline constexpr const char* EVENT_SCROLL_CARD_CLICK = "ScrollCardClick";
inline constexpr const char* EVENT_SCROLL_MOVE_CHANGE = "ScrollMoveChange";
inline constexpr const char* EVENT_SIZE_CHANGED = "SizeChanged";
inline constexpr const char* EVENT_UI_ACTION_END = "UIActionEnd";
inline constexpr const char* EVENT_WINDOW_CLICK = "WindowClick";
inline constexpr const char* EVENT_WINDOW_DESTROY = "WindowDestroy";
inline constexpr const char* EVENT_WINDOW_DOUBLE_CLICK = "WindowDoubleClick";
inline constexpr const char* EVENT_WINDOW_DRAG_END = "WindowDragEnd";
inline constexpr const char* EVENT_WINDOW_DRAG_START = "WindowDragStart";
inline constexpr const char* EVENT_WINDOW_DRAGGING = "WindowDragging";
inline constexpr const char* EVENT_WINDOW_LONG_TOUCH_END = "WindowLongTouchEnd";
inline constexpr const char* EVENT_WINDOW_LONG_TOUCH_START = "WindowLongTouchStart";
inline constexpr const char* EVENT_WINDOW_SCROLL_MOVE = "WindowScrollMove";
inline constexpr const char* EVENT_WINDOW_TEXT_CHANGED = "WindowTextChanged";
inline constexpr const char* EVENT_WINDOW_TOUCH_DOWN = "WindowTouchDown";
inline constexpr const char* EVENT_WINDOW_TOUCH_MOVE = "WindowTouchMove";
inline constexpr const char* EVENT_WINDOW_TOUCH_NULLPRT = "WindowTouchNullprt";
inline constexpr const char* EVENT_WINDOW_TOUCH_UP = "WindowTouchUp";

// Every event name, in alphabetical order.
inline constexpr const char* UIEventNames[] = {EVENT_BUTTON_CLICK,
                                               EVENT_CHECK_STATE_CHANGED,
                                               EVENT_EDIT_TEXT_INPUT,
                                               EVENT_MOTION_RELEASE,
                                               EVENT_RADIO_STATE_CHANGED,
                                               EVENT_SCROLL_CARD_CLICK,
                                               EVENT_SCROLL_MOVE_CHANGE,
                                               EVENT_SIZE_CHANGED,
                                               EVENT_UI_ACTION_END,
                                               EVENT_WINDOW_CLICK,
                                               EVENT_WINDOW_DESTROY,
                                               EVENT_WINDOW_DOUBLE_CLICK,
                                               EVENT_WINDOW_DRAG_END,
                                               EVENT_WINDOW_DRAG_START,
                                               EVENT_WINDOW_DRAGGING,
                                               EVENT_WINDOW_LONG_TOUCH_END,
                                               EVENT_WINDOW_LONG_TOUCH_START,
                                               EVENT_WINDOW_SCROLL_MOVE,
                                               EVENT_WINDOW_TEXT_CHANGED,
                                               EVENT_WINDOW_TOUCH_DOWN,
                                               EVENT_WINDOW_TOUCH_MOVE,
                                               EVENT_WINDOW_TOUCH_NULLPRT,
                                               EVENT_WINDOW_TOUCH_UP};

} // namespace ZELK
