#include "Util/MD5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ZELK {
namespace {

TEST(MD5, ReproducesTheReferenceSuite)
{
    struct Case
    {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        MD5 md5{String(c.text)};
        EXPECT_EQ(md5.toString(), c.digest) << c.text;
        EXPECT_EQ(md5.toString(), c.digest); // stable on a second call
        EXPECT_EQ(MD5::toHex(md5.digest(), 16), c.digest);
    }
}

TEST(MD5, PiecewiseUpdatesMatchOneBlock)
{
    const String text = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    MD5 md5("", 0);
    for (size_t i = 0; i < text.size(); i += 7)
        md5.update(text.data() + i, std::min<size_t>(7, text.size() - i));
    EXPECT_EQ(md5.toString(), "57edf4a22be3c955ac49da2e2107b67a");
    // Asking for the digest does not end the message.
    MD5 grown("a", 1);
    grown.digest();
    grown.update("bc", 2);
    EXPECT_EQ(grown.toString(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5, StreamOfExactlyOneReadBlock)
{
    String bytes;
    for (int i = 0; i < 1024; ++i)
        bytes += static_cast<char>(i * 31);
    char path[] = "/tmp/md5_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), 1024);
    close(fd);

    std::ifstream file(path, std::ios::binary);
    MD5 fromFile(file);
    EXPECT_EQ(fromFile.toString(), MD5(bytes).toString());
    std::remove(path);

    std::istringstream failed;
    failed.setstate(std::ios::failbit);
    EXPECT_EQ(MD5(failed).toString(), "d41d8cd98f00b204e9800998ecf8427e");
}

} // namespace
} // namespace ZELK
