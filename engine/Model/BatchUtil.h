#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace ZELK {

// Where one source texture lies inside a texture atlas, in pixels.
struct SubTex
{
    int32_t offsetX = 0, offsetY = 0;
    int32_t width = 0, height = 0;
    int32_t sourceWidth = 0, sourceHeight = 0;
    int32_t x = 0, y = 0;
    int32_t atlasWidth = 0, atlasHeight = 0;

    bool operator==(const SubTex& o) const;
};
using SubTexTable = std::map<std::string, SubTex>;

// Readers of prebuilt atlas descriptions: an XML property list of sprite frames, or the XML of
// FreeTexturePacker. Both insert or overwrite entries and keep what they read before a failure;
// a failure logs "failed readSubInfo: <path>".
namespace BatchUtil {

bool readSubInfoFromPlist(const char* path, SubTexTable& table);
bool readSubInfoFromFreeTexturePackerXml(const char* path, SubTexTable& table);
// The same readers over a document already in memory; `path` names it in messages.
bool readPlistText(std::string text, const std::string& path, SubTexTable& table);
bool readFreeTexturePackerText(std::string text, const std::string& path, SubTexTable& table);

} // namespace BatchUtil
} // namespace ZELK
