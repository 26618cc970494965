#pragma once

// The program's own settings, "mapwright.ini" in the program folder: the keys of the group
// "mapwright" with their defaults, and typed reads and writes for the whole editor.

#include "utils/singleton.h"

#include <QString>

#include <memory>

class IniSetting;

class IniManager : public utils::Singleton<IniManager>
{
public:
    IniManager();
    ~IniManager() override;

    // Opens the file (or creates it) and stores the default of every missing key of the group.
    void Load(const QString& path);

    // A missing key gives the empty text, or, with storeDefault, def stored and read back.
    QString GetString(const QString& group, const QString& key, const QString& def, bool storeDefault);
    // def stands in for a missing key; a result equal to def is stored when storeDefault is set.
    int GetInt(const QString& group, const QString& key, int def, bool storeDefault);
    bool GetBool(const QString& group, const QString& key, bool def, bool storeDefault);

    // Stores value under key in the group "mapwright" (group only has to be non-empty).
    void SetValue(const QString& group, const QString& key, const QString& value);

private:
    std::unique_ptr<IniSetting> ini_;
};
