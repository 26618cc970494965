#pragma once

// The translated texts of the current language: "Media/Lang/Text/<prefix>.lang" and then
// "Media/Lang/decoration/<prefix>.decration.lang" (the later file wins for a key both hold), where
// the prefix is the language up to its first "_".

#include <map>
#include <string>

#include "Util/Singleton.h"

namespace QUARRIN {

class LanguageManager : public ZELK::Singleton<LanguageManager>
{
public:
    using Table = std::map<std::string, std::string>;

    // A different language reloads the table.
    void setCurrentLanguage(const std::string& language);
    const std::string& getCurrentLanguage() const { return m_language; }

    // Both files into the table, without clearing it first.
    void loadAll();
    // One file: "Media/Lang/<folder>/<prefix><suffix>", entries added to the table.
    void loadLangData(const std::string& folder, const std::string& suffix, Table& table) const;
    // Adds the "key=text" lines of a file's text to the table.
    static void parseLines(const std::string& text, Table& table);

    // The stored text, or the key itself when there is none (an empty entry is left for it).
    std::string getString(const std::string& key);

private:
    std::string m_language = "en_US";
    Table m_table;
};

} // namespace QUARRIN
