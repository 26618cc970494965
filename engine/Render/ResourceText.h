#pragma once

#include <string>

namespace ZELK {

// Reads a whole resource through the file resource manager into `text`, without a leading UTF-8
// byte-order mark. False when no stream opens for the name.
bool readResourceText(const std::string& name, std::string& text);

// Removes a leading UTF-8 byte-order mark.
void skipUtf8Bom(std::string& text);

} // namespace ZELK
