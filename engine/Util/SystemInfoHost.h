#pragma once

#include <string>

// The system information queries about the machine the game runs on: its system's name, its IPv4
// addresses and its host name. Each query answers an empty part instead of an error.
namespace ZELK::SystemInfo {

// The product name and the edition, joined by one space (so " " when neither is known). Here they
// are the "PRETTY_NAME" and "VARIANT" of the system's os-release file.
std::string getOsName();
// The same from the text of an os-release file.
std::string osNameFromRelease(const std::string& osRelease);
// The host's IPv4 addresses as dotted quads, in the resolver's order, joined by ";".
std::string getLocalIpAddresses();
std::string getHostName();

} // namespace ZELK::SystemInfo
