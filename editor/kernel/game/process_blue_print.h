#pragma once

#include <QJsonObject>

// Handlers of the trigger editor's notifications: parameter type and name changes of functions and
// custom triggers, copies of node scripts, and whether the page in front is a server trigger.
// "GET_IS_SERVER_BLUE" answers without an "ok" member.

QJsonObject process_function_param_change(const QJsonObject& req);
QJsonObject process_custom_trigger_param_change(const QJsonObject& req);
QJsonObject process_function_param_name_change(const QJsonObject& req);
QJsonObject process_custom_trigger_param_name_change(const QJsonObject& req);
QJsonObject process_copy_blue_function_script(const QJsonObject& req);
QJsonObject process_get_is_server_blue(const QJsonObject& req);
