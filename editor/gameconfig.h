#pragma once

// The open game's own configuration, mirrored as the value tree "TREE_ID_GAME_CONFIG": connected
// when a game opens, read by the editors for the game-wide switches. Changes go through the value
// tree like every other edit.

#include <QObject>

#include <string>

class ValueTree;

class GameConfig : public QObject
{
    Q_OBJECT
public:
    static GameConfig* GetInst();

    // Connects the configuration tree; false when it is connected already or its sync failed.
    bool Init();

    // The game does without blocks / storage. False, with a log line, before Init or when the
    // key is not a bool.
    bool IsDisableBlock() const;
    bool IsDisableStorage() const;

    // The text of a root key into ret, or def when it cannot be read.
    void getConfigVal(const std::string& key, std::string& ret, const std::string& def) const;

private:
    GameConfig() = default;
    bool ReadSwitch(const char* key, int line) const;

    ValueTree* config_ = nullptr;
};
