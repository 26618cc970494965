#pragma once

#include "json_text.h"
#include "kernel/game/proto_notify.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <string>

// The editor's answer, as compact JSON text, to a kernel notification of the type with the params.
inline std::string Answer(const char* type, const QJsonObject& params)
{
    const QByteArray text = QJsonDocument(QJsonObject{{"type", type}, {"params", params}}).toJson();
    return JsonText(process_request(text.constData()));
}
