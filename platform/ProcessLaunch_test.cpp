#include "ProcessLaunch.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(ProcessLaunchTest, StartsOnlyWhatRunsAndHandsInputThroughAPipe)
{
    char tmpl[] = "/tmp/mw_launch_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string out = dir + "/seen";
    const std::string script = dir + "/child.sh";
    std::ofstream(script) << "#!/bin/sh\nread token\necho \"$token $*\" > '" << out << ".tmp'\nmv '" << out
                          << ".tmp' '" << out << "'\n";
    chmod(script.c_str(), 0700);

    EXPECT_FALSE(platform::StartDetached(dir + "/missing", {"-g", "x"}, "secret"));
    ASSERT_TRUE(platform::StartDetached(script, {"-g", "my game", "-t", "-"}, "s3cret"));
    std::string seen;
    for (int i = 0; i < 200 && seen.empty(); ++i) {
        std::ifstream f(out);
        std::getline(f, seen);
        if (seen.empty())
            usleep(10000);
    }
    EXPECT_EQ("s3cret -g my game -t -", seen); // the token came through standard input only
    std::system(("rm -rf '" + dir + "'").c_str());
}

} // namespace
