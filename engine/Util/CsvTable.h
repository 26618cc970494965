#pragma once

// The engine's small configuration tables: ".csv" files whose columns are separated by tabs, with
// a header row of column names. The reader keeps only the header and the current row; the writer
// writes a header and then one row per record.

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class DataStream;

class CsvReader
{
public:
    // Reads the header (the first non-empty line); false for a null or empty stream.
    bool Open(DataStream* stream);
    // The next row with at least as many fields as the header has names; false at the end.
    bool ReadLine(DataStream* stream);
    int32_t GetColumnIndex(const std::string& name) const;
    // False (out 0) for a missing column; an unreadable field reads 0 and answers true.
    bool GetInt(const std::string& name, int32_t& out);
    bool GetFloat(const std::string& name, float& out);
    bool GetBool(const std::string& name, bool& out);
    bool GetString(const std::string& name, std::string& out) const;
    bool GetString(const std::string& name, String& out) const;
    void Reset();

private:
    bool nextLine(DataStream* stream, std::vector<std::string>& fields);
    template <class T> bool read(const std::string& name, T& out);

    std::map<std::string, int32_t> columns_;
    std::vector<std::string> row_;
    bool open_ = false;
    std::istringstream converter_;
};

class CsvWriter
{
public:
    CsvWriter(std::string fileName, std::vector<std::string> columns)
        : fileName_(std::move(fileName)), columns_(std::move(columns))
    {
    }
    ~CsvWriter() { close(); }

    // Creates (or replaces) the file with the header row; false when it cannot be written or a
    // column name holds a tab or a line end.
    bool writeHeader();
    // One row: the value under each column name, empty where the record has none. False when
    // the file is not open, the write fails, or a value holds a tab, carriage return or line feed
    // (nothing is written then: the table would no longer read back).
    bool writeRow(const std::map<std::string, std::string>& record);
    bool close();

private:
    bool writeCells(const std::vector<std::string>& cells);

    std::string fileName_;
    std::vector<std::string> columns_;
    std::ofstream out_;
};

} // namespace ZELK
