#pragma once

// The web pages the editor opens, by link key, kept in "weblinks.ini" in the program folder: one
// group per key with the address for accounts of the home region ("V") and for all others ("M").
// The file's addresses win; the built-in table only completes what the file lacks.

#include "utils/singleton.h"

#include <QString>

#include <memory>

class IniSetting;

struct WebLink
{
    const char* key;
    const char* home;  // "V"
    const char* other; // "M"
};

class WebLinkManager : public utils::Singleton<WebLinkManager>
{
public:
    WebLinkManager();
    ~WebLinkManager() override;

    // Opens the file (or creates it) and adds every address of the built-in table it lacks.
    void Load(const QString& path);

    // The address of key for the signed-in account's region; empty when the file holds none.
    QString GetLink(const QString& key) const;

    // The built-in table, in its order.
    static const WebLink* Table(int& count);

private:
    std::unique_ptr<IniSetting> ini_;
};
