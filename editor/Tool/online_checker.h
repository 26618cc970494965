#pragma once

// Finds out whether the signed-in account has meanwhile been signed in on another device: every
// 60 seconds of its own 5-second clock it asks the web API's online-status check, and an answer
// with the code 400100 marks it kicked and emits signalKickedByOther. Checks stop once kicked.

#include <QObject>
#include <QTimer>

class OnlineChecker : public QObject
{
    Q_OBJECT

public:
    static OnlineChecker* Instance();
    static void Destroy();

    explicit OnlineChecker(QObject* parent = nullptr);
    ~OnlineChecker() override;

    bool IsKicked() const { return kicked_; }

signals:
    void signalKickedByOther();

private:
    void OnTick();
    void OnAnswer(const QString& url, const QString& response);

    int elapsed_ = 0;
    bool kicked_ = false;
    QTimer timer_;
};
