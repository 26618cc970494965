#pragma once

#include <QJsonObject>

#include <map>
#include <string>

// The editor's door for the kernel's notifications: the kernel hands the host callback a JSON text
// {"type": name, "params": object}; the dispatcher runs the handler registered for the name and the
// handler's object goes back to the kernel as the answer.

// A notification handler: takes the notification's "params" (an empty object when it carried none)
// and returns the whole answer object.
using NotifyHandler = QJsonObject (*)(const QJsonObject& req);

// Every notification type the kernel may send, with its handler. Complete before main and read-only
// afterwards.
extern const std::map<std::string, NotifyHandler> processer;

// Dispatches one notification text (NUL-terminated UTF-8, or null) and returns the answer. A text
// that is null, not a JSON object, without a string "type" or of an unknown type is reported as an
// editor logic warning and answered {"ok": false}.
QJsonObject process_request(const char* req_msg);
