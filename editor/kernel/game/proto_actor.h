#pragma once

// Locked objects under the resting pointer of the game view, sound previews ("audio") and the
// actor editor ("ACTOR_EDITOR", and "actor_editor" for activation and the master actor).

#include <QString>
#include <QStringList>

#include <string>

// type repeats the request type; (x, y) the hover position; flag 0. Reads "result" without any
// log: false, with locked and id kept, when it is not an object.
bool request_hover_remain(const std::string& type, int x, int y, int flag, bool& locked, std::string& id);
bool request_hover_unlock(const std::string& type, int x, int y, int flag);

// id: the started sound's id (the top-level "id"; 0 when it is not whole).
bool request_play_2d_sound(const std::string& sound, int& id);
bool request_pause_sound(int id);
bool request_resume_sound(int id);
bool request_stop_sound(int id);

void request_actor_editor_activate();
void request_actor_editor_deactivate();
bool request_actor_redo();
bool request_actor_undo();
// item: the id of the actor's item in the module "actor_editor" (the top-level "item").
bool request_create_actor(const std::string& file, const std::string& skeleton, std::string& item,
                          const bool& open);
bool request_load_actor(const std::string& file, std::string& item, const bool& open);
bool request_save_actor(const std::string& item);
// Appends the actor's actions (the top-level "actions"; a non-text element as "").
bool request_get_action_by_actor(const QString& actor, QStringList& actions);
bool request_save_actor_as(const std::string& first, const std::string& second);
void request_lock_actor_file(const std::string& file);
void request_unlock_actor_file(const std::string& file);
void request_modify_actor(const std::string& file);
void request_del_actor(const std::string& file);
void request_set_master_actor(const std::string& item);
