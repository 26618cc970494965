#include "Util/SystemInfoHost.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

namespace ZELK {
namespace {

TEST(SystemInfoHost, TheSystemNameIsTheProductAndTheEditionJoinedByOneSpace)
{
    const struct
    {
        const char* release;
        const char* name;
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm) "},
        {"PRETTY_NAME='Fedora Linux 39 (Workstation Edition)'\nVARIANT=\"Workstation Edition\"\n",
         "Fedora Linux 39 (Workstation Edition) Workstation Edition"},
        {"VARIANT=Server\n", " Server"},
        {"", " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemInfo::osNameFromRelease(c.release), c.name) << c.release;
    EXPECT_GE(SystemInfo::getOsName().size(), 1u);
}

TEST(SystemInfoHost, TheHostsAddressesAreDottedQuadsSeparatedBySemicolons)
{
    EXPECT_FALSE(SystemInfo::getHostName().empty());
    const std::string addresses = SystemInfo::getLocalIpAddresses();
    size_t start = 0;
    while (!addresses.empty()) {
        const size_t end = addresses.find(';', start);
        const std::string one =
            addresses.substr(start, end == std::string::npos ? std::string::npos : end - start);
        in_addr parsed;
        EXPECT_EQ(inet_pton(AF_INET, one.c_str(), &parsed), 1) << addresses;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    EXPECT_TRUE(addresses.empty() || addresses.back() != ';');
}

} // namespace
} // namespace ZELK
