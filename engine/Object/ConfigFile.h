#pragma once
// Sectioned key/value text files such as "resource.cfg":
//     # comment            @ comment
//     [Section]
//     key<separator>value  (the first separator ends the key; a run of separators is one)
// Entries before the first header belong to the unnamed section; a repeated header continues its
// section; repeated keys are all kept, in file order.

#include "Memory/MemoryAllocatorConfig.h"

#include <cstdint>

namespace ZELK {

class DataStream;

class ConfigFile : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    using Settings = std::multimap<String, String, std::less<String>, SA<std::pair<const String, String>>>;

    struct Section
    {
        String name;
        Settings* settings = nullptr;
    };

    ConfigFile();
    virtual ~ConfigFile();
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;

    // Reads the file through the file resource manager's media lookup; a missing or empty file gives
    // the unnamed section only.
    void load(const String& fileName, const String& separators = "\t:=", bool trimWhitespace = true);
    // Parses the stream from its current position to its end. The stream stays the caller's.
    void load(DataStream& stream, const String& separators = "\t:=", bool trimWhitespace = true);

    // The first of count sections, in file order (the unnamed one first).
    Section* getSections(int64_t& count) const;

private:
    void clear();
    // The section of that exact name, appended when missing; it becomes current.
    Section* openSection(const String& name);

    Section* mSections;
    int64_t mCount;
    int64_t mCapacity;
};

} // namespace ZELK
