#pragma once

// Requests that tell the kernel's scene tools what happens in the game view: keys, mouse buttons,
// moves, wheel turns, focus loss, the hover lock query and the size of the game picture.

#include <string>

// {"proto":"SCENE","type":"KEY_EVENT","params":[action, key]}; action "Press" or "Release".
bool request_key_event(const std::string& action, int key);
// {"proto":"SCENE","type":"MOUSE_EVENT","params":[action, x, y, button]}; "Press", "Release", "Move".
bool request_mouse_event(const std::string& action, int x, int y, int button);
// {"proto":"SCENE","type":"MOUSE_WHEEL","params":[steps]}.
bool request_mouse_wheel(int steps);
// {"proto":"SCENE","type":"LOST_FOCUS"}.
bool request_lost_focus();

// Asks whether the object at (x, y) is locked. True when the answer holds a "result" object:
// locked is then whether its "isLocked" text is "true" and id its "id" text; otherwise both stay.
bool request_hover_remain(const std::string& type, int x, int y, int flag, bool& locked, std::string& id);
bool request_hover_unlock(const std::string& type, int x, int y, int flag);

// {"type":"request_scene_width","params":["Set", width]}; true when the answer's "value" is a number.
bool request_set_scene_width(double width);
bool request_set_scene_height(double height);
