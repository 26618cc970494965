#pragma once

// The scene editor's modes and one-shot tool commands: undo and redo of the game scene, leaving a
// tool, the focus modes, the frame tool's switches, mirroring and rotating, focusing, region and
// entity clicks, paste, the scene's pixel size and the move speed.

#include <QString>

#include <string>

bool request_game_undo();
bool request_game_redo();

bool request_esc();
// "common" or "frame_p".
bool request_focusmode(const QString& mode);
bool request_select_region(const bool& on);
bool request_send_block_list(const bool& on);
bool request_send_region(bool on);
bool request_eraser();
bool request_coordinateaxis(const QString& text);
bool request_req_count();
// axis: 0 up, 2 left, 4 front.
bool request_mirror(const int& axis);
// code: 0..5, x, y, z in pairs, forward before reverse.
bool request_rotate(const int& code);
bool request_find_focusobj();
bool request_focus_pos(const float& x, const float& y, const float& z);
bool request_focus_aabb(const float& min_x, const float& min_y, const float& min_z, const float& max_x,
                        const float& max_y, const float& max_z);
bool request_entity_item_click(const QString& id);
bool request_region_item_click(const QString& id);
bool request_paste();
bool request_showcomponentitem(const std::string& name);
// Both need a number "value" in the answer; the number itself is not used.
bool request_set_scene_width(double width);
bool request_set_scene_height(double height);
// op "Get" or "Set"; speed receives the answer's "value" (kept on failure).
bool request_move_speed(const QString& op, int& speed);
