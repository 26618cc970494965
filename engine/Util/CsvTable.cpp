#include "Util/CsvTable.h"

#include "Resource/DataStream.h"

namespace ZELK {

namespace {

bool cleanCell(const std::string& s)
{
    return s.find_first_of("\t\r\n") == std::string::npos;
}

std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace

bool CsvReader::nextLine(DataStream* stream, std::vector<std::string>& fields)
{
    while (stream && !stream->eof()) {
        String raw = stream->getLine(true);
        std::string line(raw.c_str(), raw.size());
        const size_t cr = line.rfind('\r');
        if (cr != std::string::npos)
            line.erase(cr, 1);
        if (line.empty())
            continue;
        fields = splitTabs(line);
        return true;
    }
    return false;
}

bool CsvReader::Open(DataStream* stream)
{
    Reset();
    if (!stream)
        return false;
    open_ = true;
    std::vector<std::string> header;
    if (!nextLine(stream, header))
        return false;
    for (size_t i = 0; i < header.size(); ++i)
        columns_[header[i]] = int32_t(i);
    return true;
}

bool CsvReader::ReadLine(DataStream* stream)
{
    if (!open_)
        return false;
    std::vector<std::string> fields;
    while (nextLine(stream, fields))
        if (fields.size() >= columns_.size()) {
            row_ = std::move(fields);
            return true;
        }
    return false;
}

int32_t CsvReader::GetColumnIndex(const std::string& name) const
{
    auto it = columns_.find(name);
    return it == columns_.end() ? -1 : it->second;
}

template <class T> bool CsvReader::read(const std::string& name, T& out)
{
    const int32_t i = GetColumnIndex(name);
    out = T();
    if (i < 0 || size_t(i) >= row_.size())
        return false;
    converter_.clear();
    converter_.str(row_[size_t(i)]);
    if (!(converter_ >> out))
        out = T();
    return true;
}

bool CsvReader::GetInt(const std::string& name, int32_t& out)
{
    return read(name, out);
}
bool CsvReader::GetFloat(const std::string& name, float& out)
{
    return read(name, out);
}

bool CsvReader::GetBool(const std::string& name, bool& out)
{
    int32_t v = 0;
    const bool found = read(name, v);
    out = v > 0;
    return found;
}

bool CsvReader::GetString(const std::string& name, std::string& out) const
{
    const int32_t i = GetColumnIndex(name);
    if (i < 0 || size_t(i) >= row_.size())
        return false;
    out = row_[size_t(i)];
    return true;
}

bool CsvReader::GetString(const std::string& name, String& out) const
{
    std::string s;
    if (!GetString(name, s))
        return false;
    out.assign(s.data(), s.size());
    return true;
}

void CsvReader::Reset()
{
    columns_.clear();
    row_.clear();
    open_ = false;
}

bool CsvWriter::writeCells(const std::vector<std::string>& cells)
{
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cleanCell(cells[i]))
            return false;
        if (i)
            line += '\t';
        line += cells[i];
    }
    line += '\n';
    if (!out_.is_open())
        return false;
    out_.write(line.data(), std::streamsize(line.size()));
    out_.flush();
    return bool(out_);
}

bool CsvWriter::writeHeader()
{
    out_.open(fileName_, std::ios::out | std::ios::trunc);
    return writeCells(columns_);
}

bool CsvWriter::writeRow(const std::map<std::string, std::string>& record)
{
    std::vector<std::string> cells;
    for (const std::string& c : columns_) {
        auto it = record.find(c);
        cells.push_back(it == record.end() ? std::string() : it->second);
    }
    return writeCells(cells);
}

bool CsvWriter::close()
{
    if (!out_.is_open())
        return bool(out_);
    out_.close();
    return !out_.fail();
}

} // namespace ZELK
