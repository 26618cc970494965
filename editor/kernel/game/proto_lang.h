#pragma once

// Requests of the kernel's language table ("LANG"), its tag lists ("TAG"), the keys of a
// game-variable page ("VARS"), the current map's name, and two one-way notices (map position
// changes, the palette choice).

#include <QJsonValue>
#include <QString>

#include <string>
#include <vector>

// The shown text of a translation key; sys chooses the editor's own vocabulary over the project's.
bool request_text(const std::string& key, bool sys, std::string& text);
bool request_set_text(const std::string& key, const std::string& text);
// The kernel's table of locale codes, as JSON text of an object (not parsed here).
bool request_locale_codes(std::string& out);

// Appends the module's tag keys to list (not cleared first).
bool request_tag_list(const std::string& module, std::vector<std::string>& list);
// Both emit Signal::tagChanged(module) when the kernel carried them out.
bool request_tag_new(const std::string& module, const std::string& uuid, const std::string& std_value);
// index: 1-based position in the module's tag list.
bool request_tag_del(const std::string& module, int index);

// Appends the keys of a variable page to list (not cleared first).
bool request_var_key(const std::string& page, std::vector<std::string>& list);

// Reads the top-level "name" whatever the answer's "ok".
bool request_get_curr_map_name(QString& name);

bool request_map_pos_changes(const std::string& text, const QJsonValue& value);
bool request_set_palette(const std::string& name, const std::string& mode_type);
