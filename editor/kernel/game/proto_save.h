#pragma once

// The kernel's game operations (save, close, quality level, test game, item export, attribute
// notices) and its account, web and publishing queries.

#include <QJsonObject>
#include <QString>

#include <functional>
#include <string>

// Saves the project at once; on success emits Signal::onSaveFinished(true).
bool request_save();

// Saves the project while background save work elsewhere in the editor goes on: emits
// Signal::onAnsyncSaveStarted with this save's own counters, through which listeners register their
// work and report its progress, sends the save, and returns whether the kernel saved. The save ends
// on the shared timer once the listeners' progress has reached their total: callback(succ), then
// Signal::onSaveFinished(succ). While an earlier save still has work outstanding the save is
// refused: false, nothing sent or emitted, and callback(false) on the next tick.
bool request_async_save(std::function<void(bool succ)> callback, bool open_dialog);

bool request_close();
bool request_quality_level(const int& level);
bool request_test_game(const std::string& text1, const std::string& text2, bool flag, int number);
bool request_save_item_by_path(const QString& module, const QString& item, const QString& path);
bool request_entity_attribute_changes(const QJsonObject& changes);
bool request_region_attribute_changes(const QJsonObject& changes);

// Account and publishing queries. A bool ok receives the answer's "ok" as soon as it is known to be
// a bool; the other out-parameters are replaced only when their payload has the right kind.
bool request_is_login(bool& ok, QString& name);
bool request_login(const QString& text1, const QString& text2, bool& ok);
bool request_logout(bool& ok);
bool request_web_login(const QString& text);
bool request_web_get_url(QString& url);
bool request_simple_game_list(bool& ok, QJsonObject& list);
bool request_basic_info(bool& ok, QJsonObject& obj);
bool request_upload_game(const QJsonObject& info, bool& ok, QJsonObject& obj);
bool request_game_latest_version(const QString& text1, const QString& text2, bool& ok, QJsonObject& obj);
bool request_gen_sign_url(const int& value1, const QString& text, const int& value2, bool& ok,
                          QJsonObject& obj);
bool request_game_types(bool& ok, QJsonObject& obj);
// These three take their text from the answer; an answer that carries "ok" must carry true.
bool request_get_lang_type(QString& lang);
bool request_get_md5(QString& md5, const QString& path);
bool request_zip(QString& path);
