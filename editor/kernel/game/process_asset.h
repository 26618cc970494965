#pragma once

#include <QJsonObject>

// Handlers of the notifications through which the kernel asks for services it cannot reach itself:
// files, images, opening a game, UUIDs, the login server type and plug-ins. "GET_UUID" and
// "GET_IMAGE_SIZE" answer without an "ok" member.

QJsonObject process_copy_dir(const QJsonObject& req);
QJsonObject process_export_block_list(const QJsonObject& req);
QJsonObject process_pickging_image(const QJsonObject& req);
QJsonObject process_get_image_size(const QJsonObject& req);
QJsonObject process_open_game(const QJsonObject& req);
QJsonObject process_get_uuid(const QJsonObject& req);
QJsonObject process_get_login_server_type(const QJsonObject& req);
QJsonObject process_plugin_insert(const QJsonObject& req);
QJsonObject process_plugin_remove(const QJsonObject& req);
