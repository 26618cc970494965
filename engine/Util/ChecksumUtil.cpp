#include "Util/ChecksumUtil.h"

#include "Log/Log.h"
#include "Util/MD5.h"
#include "Util/PathUtil.h"
#include "Util/StringUtil.h"

#include <cctype>
#include <cstring>
#include <fstream>

namespace ZELK {

namespace {

void skipRestOfLine(FILE* file)
{
    int c;
    while ((c = std::fgetc(file)) != EOF && c != '\n') {
    }
}

} // namespace

bool ChecksumUtil::readLine(FILE* file, Digest& digest, String& name)
{
    int c;
    while ((c = std::fgetc(file)) != EOF && std::isspace(c)) {
    }
    if (c == EOF)
        return false;
    String hash(1, char(c));
    while ((c = std::fgetc(file)) != EOF && !std::isspace(c) && hash.size() < 256)
        hash += char(c);
    // The first separator character was read with the digest; one more is skipped.
    if (c == '\n' || c == EOF || (c = std::fgetc(file)) == EOF || c == '\n') {
        if (c == '\n')
            std::ungetc(c, file); // the caller skips the rest of the bad line
        ZELK_LOG_WARNING("failed to read a entry in the checksum file: format of the line is incorrect");
        return false;
    }
    name.clear();
    while ((c = std::fgetc(file)) != EOF && c != '\n')
        name += char(c);
    if (!name.empty() && name.back() == '\r')
        name.pop_back();
    if (c == '\n')
        std::ungetc(c, file);
    if (name.empty()) {
        ZELK_LOG_WARNING("failed to read a entry in the checksum file: format of the line is incorrect");
        return false;
    }
    if (hash.size() != 32) {
        ZELK_LOG_WARNING("failed to read a entry in the checksum file: size of hash is incorrect");
        return false;
    }
    if (name.size() >= 255) {
        ZELK_LOG_WARNING("failed to read a entry in the checksum file: size of file name is too large");
        return false;
    }
    for (size_t i = 0; i < 16; ++i) {
        const int high = StringUtil::HexDigitValue(hash[2 * i]),
                  low = StringUtil::HexDigitValue(hash[2 * i + 1]);
        if (high < 0 || low < 0) {
            ZELK_LOG_WARNING("failed to read a entry in the checksum file: hash is not a valid hex string");
            return false;
        }
        digest[i] = uint8_t(high * 16 + low);
    }
    return true;
}

ChecksumUtil::List ChecksumUtil::parseChecksumFile(const String& listPath, bool* malformed)
{
    List list;
    if (malformed)
        *malformed = false;
    FILE* file = std::fopen(listPath.c_str(), "r");
    if (!file)
        return list;
    for (int entry = 0;; ++entry) {
        Digest digest{};
        String name;
        if (readLine(file, digest, name)) {
            if (list.count(name))
                ZELK_LOG_WARNING("multiple entries are written in checksums for the same file: %s",
                                 name.c_str());
            list[name] = digest;
            continue;
        }
        if (std::feof(file))
            break;
        ZELK_LOG_ERROR("failed to parse entry %d, skip this entry", entry);
        if (malformed)
            *malformed = true;
        skipRestOfLine(file);
    }
    std::fclose(file);
    return list;
}

bool ChecksumUtil::verify(const String& listPath)
{
    const size_t n = listPath.size();
    if (n >= 4 && listPath.compare(n - 4, 4, ".md5") == 0)
        return verifyMd5(listPath);
    ZELK_LOG_ERROR("cannot identify the hash algorithm of %s", listPath.c_str());
    return false;
}

bool ChecksumUtil::verifyMd5(const String& listPath)
{
    bool malformed = false;
    const List list = parseChecksumFile(listPath, &malformed);
    if (malformed || list.empty()) {
        ZELK_LOG_ERROR("checksum failed: the list %s is empty or has malformed lines", listPath.c_str());
        return false;
    }
    const size_t slash = listPath.rfind('/');
    const String folder = slash == String::npos ? String() : listPath.substr(0, slash + 1);
    for (const auto& [name, digest] : list) {
        if (!PathUtil::IsContainedRelativePath(name)) {
            ZELK_LOG_ERROR("checksum failed: file name leaves the folder: %s", name.c_str());
            return false;
        }
        String path = name;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        std::ifstream in((folder + path).c_str(), std::ios::binary);
        if (!in) {
            ZELK_LOG_ERROR("checksum failed: file does not exist: %s", name.c_str());
            return false;
        }
        MD5 md5(in);
        if (std::memcmp(md5.digest(), digest.data(), 16) != 0) {
            ZELK_LOG_ERROR("checksum failed: hash of file %s does not match", name.c_str());
            return false;
        }
    }
    return true;
}

} // namespace ZELK
