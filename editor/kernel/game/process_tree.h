#pragma once

#include <QJsonObject>

// Handlers of the notifications that keep the mirrored value trees and the module registry in step
// with the kernel. Each answers exactly {"ok": bool}. A notification for a tree this editor does not
// mirror is answered {"ok": true} and changes nothing.

QJsonObject process_item_new(const QJsonObject& req);
QJsonObject process_item_del(const QJsonObject& req);
QJsonObject process_property_ctor(const QJsonObject& req);
QJsonObject process_property_assign(const QJsonObject& req);
QJsonObject process_array_insert(const QJsonObject& req);
QJsonObject process_array_remove(const QJsonObject& req);
QJsonObject process_array_move(const QJsonObject& req);
QJsonObject process_attr_changed(const QJsonObject& req);
QJsonObject process_modify_flag(const QJsonObject& req);
