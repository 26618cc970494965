#include "Util/LanguageManager.h"

#include <memory>
#include <sstream>

#include "Log/Log.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"

namespace QUARRIN {

namespace {

std::string trim(const std::string& line)
{
    const char* blanks = " \t\r\n\f\v";
    const size_t first = line.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

void addLine(const std::string& raw, LanguageManager::Table& table)
{
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#' || line[0] == '@')
        return;
    const size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0)
        return;
    const size_t textStart = line.find_first_not_of('=', equals);
    if (textStart == std::string::npos)
        return;
    std::string text = line.substr(textStart);
    // The files write a line break as two backslashes and an "n".
    for (size_t at = text.find("\\\\n"); at != std::string::npos; at = text.find("\\\\n", at + 1))
        text.replace(at, 3, "\n");
    table[line.substr(0, equals)] = text;
}

} // namespace

void LanguageManager::setCurrentLanguage(const std::string& language)
{
    if (language == m_language && !m_table.empty())
        return;
    m_language = language;
    m_table.clear();
    loadAll();
}

void LanguageManager::loadAll()
{
    loadLangData("Text", ".lang", m_table);
    loadLangData("decoration", ".decration.lang", m_table);
}

void LanguageManager::parseLines(const std::string& text, Table& table)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        addLine(line, table);
}

void LanguageManager::loadLangData(const std::string& folder, const std::string& suffix, Table& table) const
{
    const std::string fileName = m_language.substr(0, m_language.find('_')) + suffix;
    const std::string path = "Media/Lang/" + folder + "/" + fileName;
    ZELK::FileResourceManager* files = ZELK::FileResourceManager::Instance();
    std::unique_ptr<ZELK::DataStream> stream(files ? files->openResource(path.c_str()) : nullptr);
    if (!stream) {
        ZELK_LOG_ERROR("LanguageManager::loadLangData:data not found [%s].", fileName.c_str());
        return;
    }
    parseLines(stream->getAsString().c_str(), table);
    stream->close();
}

std::string LanguageManager::getString(const std::string& key)
{
    const std::string& text = m_table[key];
    return text.empty() ? key : text;
}

} // namespace QUARRIN
