#pragma once

// Runs the real editor kernel (kernel/*.lua) behind the game host's entry, with a host object that
// records every notification the kernel sends and, if asked, hands it on to the editor's dispatcher.
// Requests go in as the editor's JSON texts through game_handle_editor_command, or through the
// transport, which the entry installs itself into.

#include "game_entry.h"
#include "game_interface.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RecordingHost : public GameInterface
{
public:
    // What becomes of a recorded notification: answered {"ok":true} here (Record), dispatched to the
    // editor as the editor's own host does (Dispatch), or kept in held until Deliver (Hold).
    enum class Delivery
    {
        Record,
        Dispatch,
        Hold,
    };

    // Called with each notification before it is answered; may send requests of its own.
    std::function<void(const QJsonObject& note)> onNotify;
    std::vector<std::string> notes;
    Delivery delivery = Delivery::Record;
    std::vector<std::string> held;

    std::string notifyHost(const char* text) override
    {
        notes.emplace_back(text);
        if (onNotify)
            onNotify(QJsonDocument::fromJson(QByteArray(text)).object());
        if (delivery == Delivery::Dispatch)
            return GameInterface::notifyHost(text);
        if (delivery == Delivery::Hold)
            held.emplace_back(text);
        return R"({"ok":true})";
    }

    // Dispatches the held notifications to the editor, in the order the kernel sent them.
    void Deliver()
    {
        std::vector<std::string> texts;
        texts.swap(held);
        for (const std::string& text : texts)
            GameInterface::notifyHost(text.c_str());
    }
};

class KernelTest : public ::testing::Test
{
protected:
    static std::string KernelDir() { return std::string(MW_SOURCE_DIR) + "/kernel"; }
    std::string GamePath() const { return game_.path().toStdString(); }

    void SetUp() override { ASSERT_TRUE(Open()); }
    void TearDown() override { game_kernel_close(); }

    // Starts a fresh kernel on the game folder (the data saved there is read back).
    bool Open(const std::string& kernelDir = KernelDir())
    {
        auto host = std::make_unique<RecordingHost>();
        host->delivery = delivery_;
        host_ = host.get();
        return game_kernel_open(kernelDir, GamePath(), std::move(host));
    }

    // The answer text of a request text; "<null>" when there is none.
    static std::string Raw(const std::string& request)
    {
        const char* answer = game_handle_editor_command(request.c_str());
        return answer ? answer : "<null>";
    }
    static const QJsonObject Send(const std::string& request)
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(Raw(request))).object();
    }
    static bool Ok(const std::string& request) { return Send(request)["ok"].toBool(); }

    // The notifications sent since the last call, as texts.
    std::vector<std::string> TakeNotes()
    {
        std::vector<std::string> notes;
        notes.swap(host_->notes);
        return notes;
    }

    QTemporaryDir game_;
    RecordingHost* host_ = nullptr;
    RecordingHost::Delivery delivery_ = RecordingHost::Delivery::Record; // for each host Open makes
};
