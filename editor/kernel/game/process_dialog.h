#pragma once

#include <QJsonObject>

// Handlers of the notifications through which the kernel asks the user for a decision or an
// acknowledgement: confirmations, region selection, a new region's name, error reports.

QJsonObject process_dialog_confirm(const QJsonObject& req);
QJsonObject process_dialog_cancel(const QJsonObject& req);
QJsonObject process_dialog_select(const QJsonObject& req);
QJsonObject process_dialog_menu(const QJsonObject& req);
QJsonObject process_dialog_intersect(const QJsonObject& req);
QJsonObject process_up_region(const QJsonObject& req);
QJsonObject process_region_finish(const QJsonObject& req);
QJsonObject process_down_region(const QJsonObject& req);
QJsonObject process_request_new_region(const QJsonObject& req);
QJsonObject process_request_item_error(const QJsonObject& req);
QJsonObject process_pop_enable_ai_dialog(const QJsonObject& req);
