#pragma once

// A stand-in for the editor kernel at the transport's seam: records every request text exactly and
// answers from a table. Handlers may push notifications into the mirrored trees before they answer,
// as the real kernel does. Header-only, so benchmarks can use it too.

#include "kernel/game/proto.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class RecordingTransport
{
public:
    // Returns the answer text, or nothing for "no answer".
    using Handler = std::function<std::optional<std::string>(const QJsonObject& request)>;

    // Installs itself as the kernel entry for its lifetime.
    RecordingTransport()
    {
        SetKernelEntry([this](const char* text) { return Handle(text); });
    }
    ~RecordingTransport() { SetKernelEntry(nullptr); }
    RecordingTransport(const RecordingTransport&) = delete;
    RecordingTransport& operator=(const RecordingTransport&) = delete;

    // Requests of this "type" get this answer (replacing an earlier rule for the type).
    void On(const std::string& type, std::string answer)
    {
        handlers_[type] = [answer = std::move(answer)](const QJsonObject&) { return answer; };
    }
    void On(const std::string& type, Handler handler) { handlers_[type] = std::move(handler); }
    void NoAnswer(const std::string& type)
    {
        handlers_[type] = [](const QJsonObject&) { return std::nullopt; };
    }

    // Type descriptors, as the kernel sends them in the "data" of a META answer.
    void AddMeta(const QJsonObject& data) { metas_[data["name"].toString().toStdString()] = data; }
    void AddMetas(const QJsonArray& list)
    {
        for (const QJsonValue& m : list)
            AddMeta(m.toObject());
    }
    // Tree payloads, as the "data" of a TREE_SYNC answer.
    void AddTree(const std::string& id, const QJsonObject& data) { trees_[id] = data; }

    const std::vector<std::string>& Requests() const { return requests_; }
    std::vector<std::string> RequestsOf(const std::string& type) const
    {
        std::vector<std::string> out;
        for (const std::string& r : requests_) {
            if (QJsonDocument::fromJson(QByteArray::fromStdString(r))["type"].toString().toStdString() ==
                type)
                out.push_back(r);
        }
        return out;
    }
    void ClearRequests() { requests_.clear(); }

    static std::string Ok(const QJsonValue& data = QJsonValue(QJsonValue::Undefined))
    {
        QJsonObject answer{{"ok", true}};
        if (!data.isUndefined())
            answer.insert("data", data);
        return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
    }
    static std::string Refused() { return R"({"ok":false})"; }

    static QJsonDocument ReadJson(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll());
    }

private:
    const char* Handle(const char* text)
    {
        requests_.emplace_back(text);
        const QJsonObject request = QJsonDocument::fromJson(QByteArray(text)).object();
        const std::string type = request["type"].toString().toStdString();
        std::optional<std::string> answer;
        const auto it = handlers_.find(type);
        if (it != handlers_.end())
            answer = it->second(request);
        else
            answer = Builtin(type, request);
        // Nested requests made by a handler have finished by now, so this text stays valid until
        // the next request, as the kernel's does.
        if (!answer)
            return nullptr;
        answer_ = std::move(*answer);
        return answer_.c_str();
    }

    std::string Builtin(const std::string& type, const QJsonObject& request) const
    {
        const std::string first = request["params"].toArray().at(0).toString().toStdString();
        if (type == "META") {
            const auto it = metas_.find(first);
            return it == metas_.end() ? Refused() : Ok(it->second);
        }
        if (type == "HAS_META")
            return QJsonDocument(QJsonObject{{"ok", true}, {"has", metas_.count(first) > 0}})
                .toJson(QJsonDocument::Compact)
                .toStdString();
        if (type == "TREE_SYNC") {
            const auto it = trees_.find(first);
            return it == trees_.end() ? Refused() : Ok(it->second);
        }
        return Refused();
    }

    std::map<std::string, Handler> handlers_;
    std::map<std::string, QJsonObject> metas_;
    std::map<std::string, QJsonObject> trees_;
    std::vector<std::string> requests_;
    std::string answer_;
};
