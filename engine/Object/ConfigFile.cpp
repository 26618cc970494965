#include "Object/ConfigFile.h"

#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "Util/StringUtil.h"

#include <new>

namespace ZELK {

namespace {

constexpr int64_t InitialCapacity = 16;
const char* const Blanks = " \t\r\n";

ConfigFile::Section* allocateSections(int64_t capacity)
{
    auto* sections = static_cast<ConfigFile::Section*>(ZelkMalloc(sizeof(ConfigFile::Section) * capacity, 0));
    for (int64_t i = 0; i < capacity; ++i)
        new (&sections[i]) ConfigFile::Section();
    return sections;
}

void releaseSections(ConfigFile::Section* sections, int64_t capacity)
{
    for (int64_t i = 0; i < capacity; ++i)
        sections[i].~Section();
    ZelkFree(sections);
}

} // namespace

ConfigFile::ConfigFile() : mSections(allocateSections(InitialCapacity)), mCount(0), mCapacity(InitialCapacity)
{
}

ConfigFile::~ConfigFile()
{
    clear();
    releaseSections(mSections, mCapacity);
    mSections = nullptr;
    mCount = 0;
    mCapacity = 0;
}

void ConfigFile::clear()
{
    for (int64_t i = 0; i < mCount; ++i) {
        delete mSections[i].settings;
        mSections[i].settings = nullptr;
        mSections[i].name.clear();
    }
    mCount = 0;
}

ConfigFile::Section* ConfigFile::getSections(int64_t& count) const
{
    count = mCount;
    return mSections;
}

ConfigFile::Section* ConfigFile::openSection(const String& name)
{
    for (int64_t i = 0; i < mCount; ++i)
        if (mSections[i].name == name)
            return &mSections[i];

    Section* section = &mSections[mCount++];
    section->name = name;
    section->settings = new Settings();
    if (mCount == mCapacity) {
        // Keep a free slot after every load.
        const int64_t capacity = mCapacity * 2;
        Section* grown = allocateSections(capacity);
        for (int64_t i = 0; i < mCount; ++i)
            grown[i] = std::move(mSections[i]);
        releaseSections(mSections, mCapacity);
        mSections = grown;
        mCapacity = capacity;
        section = &mSections[mCount - 1];
    }
    return section;
}

void ConfigFile::load(const String& fileName, const String& separators, bool trimWhitespace)
{
    FileResourceManager* resources = FileResourceManager::Instance();
    const String text = resources ? resources->OpenResourceAsStrInMedia(fileName) : String();
    DataStream* stream = FileResourceManager::createTextDataStream(fileName, text);
    load(*stream, separators, trimWhitespace);
    delete stream;
}

void ConfigFile::load(DataStream& stream, const String& separators, bool trimWhitespace)
{
    clear();
    Section* current = openSection(String());
    bool firstLine = true;
    while (!stream.eof()) {
        String line = stream.getLine(true);
        if (firstLine) {
            firstLine = false;
            if (line.size() > 2 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
                line.erase(0, 3);
        }
        if (line.empty() || line[0] == '#' || line[0] == '@')
            continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            current = openSection(line.substr(1, line.size() - 2));
            continue;
        }
        const size_t keyEnd = line.find_first_of(separators);
        if (keyEnd == String::npos)
            continue;
        String key = line.substr(0, keyEnd);
        const size_t valueStart = line.find_first_not_of(separators, keyEnd);
        String value = valueStart == String::npos ? String() : line.substr(valueStart);
        if (trimWhitespace) {
            StringUtil::Trim(key, true, true, Blanks);
            StringUtil::Trim(value, true, true, Blanks);
        }
        current->settings->emplace(std::move(key), std::move(value));
    }
}

} // namespace ZELK
