#include "command_line.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Parsed
{
    int status;
    std::string out;
    std::string err;
    CommandLine line;
};

std::string Drain(FILE* f)
{
    std::rewind(f);
    std::string text;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    return text;
}

Parsed Parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "mapwright");
    Parsed run;
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    run.status = ParseCommandLine(int(args.size()), args.data(), run.line, out, err);
    run.out = Drain(out);
    run.err = Drain(err);
    return run;
}

TEST(CommandLineTest, HelpPrintsTheFixedTextAndEndsWithZero)
{
    const Parsed run = Parse({"--help"});
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("Usage: test_argparse [options] [[--] args]\n"
              "   or: test_argparse [options]\n"
              "\n"
              "A brief description of what the program does and how it works.\n"
              "\n"
              "    -h, --help            show this help message and exit\n"
              "    -g, --gamename=<str>  game name.\n"
              "    -l, --filename=<str>  file name.\n"
              "    -e, --editor=<int>    editor index.\n"
              "    -t, --token=<str>     access token.\n"
              "\n"
              "Additional description of the program after the description of the arguments.\n",
              run.out);
    EXPECT_EQ(0, Parse({"-h", "-g", "x"}).status);
}

TEST(CommandLineTest, ValuesInEveryForm)
{
    struct Case
    {
        std::vector<const char*> args;
        std::string game;
        int index;
        std::string token;
    } cases[] = {
        {{"-g", "demo", "-e", "300", "-t", "abc"}, "demo", 300, "abc"},
        {{"-gdemo", "-e7"}, "demo", 7, ""},
        {{"--gamename=demo", "--editor", "-3", "--token=T"}, "demo", -3, "T"},
        {{"--gamename", "my game", "--", "-x"}, "my game", 0, ""},
    };
    for (const Case& c : cases) {
        const Parsed run = Parse(c.args);
        EXPECT_EQ(-1, run.status) << run.err;
        EXPECT_EQ(c.game, run.line.gameName);
        EXPECT_EQ(c.index, run.line.editorIndex);
        EXPECT_EQ(c.token, run.line.token);
    }
    const Parsed l = Parse({"-l", "events.json"});
    EXPECT_TRUE(l.line.hasTemplate);
    EXPECT_EQ("events.json", l.line.templateFile);
}

TEST(CommandLineTest, WrongArgumentsEndWithOneAndNameTheOption)
{
    struct Case
    {
        std::vector<const char*> args;
        std::string line;
    } cases[] = {
        {{"-x"}, "error: unknown option `-x`\n"},
        {{"--colour=red"}, "error: unknown option `--colour=red`\n"},
        {{"-g"}, "error: option `-g` requires a value\n"},
        {{"--token"}, "error: option `--token` requires a value\n"},
        {{"-e", "three"}, "error: option `-e` expects an integer value\n"},
        {{"--editor=12x"}, "error: option `--editor` expects an integer value\n"},
    };
    for (const Case& c : cases) {
        const Parsed run = Parse(c.args);
        EXPECT_EQ(1, run.status);
        EXPECT_EQ(0u, run.err.find(c.line)) << run.err;
        EXPECT_EQ("", run.out);
    }
}

} // namespace
