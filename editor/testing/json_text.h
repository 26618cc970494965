#pragma once

#include <QJsonDocument>
#include <QJsonObject>

#include <string>

// Compact JSON text of an object, for readable expectations and failure messages.
inline std::string JsonText(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// The object of a JSON text (an empty object when the text is not one).
inline QJsonObject JsonObject(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}
