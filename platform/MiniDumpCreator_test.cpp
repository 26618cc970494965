#include "MiniDumpCreator.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class TempDir
{
public:
    TempDir()
    {
        char tmpl[] = "/tmp/mw_dump_XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::set<std::string> List(const std::string& folder)
{
    std::set<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.')
            names.insert(e->d_name);
    closedir(dir);
    return names;
}

void Touch(const std::string& path)
{
    std::ofstream(path) << "old";
}

std::string Read(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

long long LocalNow()
{
    const time_t now = time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return (long long)now + tm.tm_gmtoff;
}

// Runs body in a child process and returns its wait status.
template <typename F> int InChild(F body)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(MiniDumpCreatorTest, DateParts)
{
    EXPECT_EQ("_20240131_235959.dmp", MiniDumpCreator::DatePart(1706745599)); // as local seconds
    EXPECT_EQ("_19700101_000000.dmp", MiniDumpCreator::DatePart(0));
}

TEST(MiniDumpCreatorTest, CrashWritesADumpStartsTheReporterAndPrunesOldDumps)
{
    TempDir dir;
    const std::string folder = dir.path() + "/dumps";
    mkdir(folder.c_str(), 0700);
    const long long now = LocalNow();
    const std::string old = "prog" + MiniDumpCreator::DatePart(now - 10 * 86400);
    const std::string recent = "prog" + MiniDumpCreator::DatePart(now - 3600);
    for (const std::string& name :
         {old, recent, std::string("prog_old.dmp"), std::string("other_20000101_000000.dmp")})
        Touch(folder + "/" + name);
    // The reporter records its arguments.
    const std::string reporter = dir.path() + "/reporter.sh";
    std::ofstream(reporter) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << dir.path()
                            << "/reported'\n";
    chmod(reporter.c_str(), 0700);

    const int status = InChild([&] {
        if (!MiniDumpCreator::Install("prog", (folder + "/").c_str(), reporter.c_str(),
                                      "--from crash --uid 7", nullptr, 0, 2) ||
            !MiniDumpCreator::IsInstalled())
            _exit(3);
        std::abort();
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(SIGABRT, WTERMSIG(status));

    std::set<std::string> names = List(folder);
    EXPECT_EQ(0u, names.count(old));
    EXPECT_EQ(1u, names.count(recent));
    EXPECT_EQ(1u, names.count("prog_old.dmp"));
    EXPECT_EQ(1u, names.count("other_20000101_000000.dmp"));
    names.erase(recent);
    names.erase("prog_old.dmp");
    names.erase("other_20000101_000000.dmp");
    ASSERT_EQ(1u, names.size());
    const std::string dump = folder + "/" + *names.begin();
    const std::string text = Read(dump);
    EXPECT_NE(std::string::npos, text.find("signal 6 (SIGABRT)"));
    EXPECT_NE(std::string::npos, text.find("backtrace:\n"));
    EXPECT_NE(std::string::npos, text.find("memory map:\n"));
    struct stat st
    {
    };
    stat(dump.c_str(), &st);
    EXPECT_EQ(0600u, st.st_mode & 0777);

    std::string reported;
    for (int i = 0; i < 100 && (reported = Read(dir.path() + "/reported")).empty(); ++i)
        usleep(20000);
    EXPECT_EQ(0u, reported.find("--dump\n" + dump + "\n--occurrence\n")) << reported;
    EXPECT_NE(std::string::npos, reported.find("--exception\n"));
    EXPECT_NE(std::string::npos, reported.find("--from\ncrash\n--uid\n7\n"));
}

TEST(MiniDumpCreatorTest, PruningRules)
{
    TempDir dir;
    const long long now = LocalNow();
    const std::string keep = MiniDumpCreator::DatePart(now);
    const std::string a = "prog" + MiniDumpCreator::DatePart(now - 60);
    Touch(dir.path() + "/prog" + keep);
    Touch(dir.path() + "/" + a);
    Touch(dir.path() + "/prog_20241399_000000.dmp"); // no valid date: kept
    MiniDumpCreator::Prune(dir.path(), "prog", keep, now, -1);
    EXPECT_EQ(3u, List(dir.path()).size());
    MiniDumpCreator::Prune(dir.path(), "prog", keep, now, 1);
    EXPECT_EQ(3u, List(dir.path()).size());
    MiniDumpCreator::Prune(dir.path(), "prog", keep, now, 0);
    EXPECT_EQ((std::set<std::string>{"prog" + keep, "prog_20241399_000000.dmp"}), List(dir.path()));
}

TEST(MiniDumpCreatorTest, InstallRefusesBadArguments)
{
    const int status = InChild([] {
        if (MiniDumpCreator::Install("", "/tmp", nullptr, nullptr, nullptr, 0, -1) ||
            MiniDumpCreator::Install("p", "", nullptr, nullptr, nullptr, 0, -1) ||
            MiniDumpCreator::Install("p", "/tmp", "", nullptr, nullptr, 0, -1) ||
            MiniDumpCreator::Install("p", "/no/such/parent/dir", nullptr, nullptr, nullptr, 0, -1) ||
            MiniDumpCreator::IsInstalled())
            _exit(1);
        _exit(0);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
