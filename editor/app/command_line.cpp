#include "command_line.h"

#include "platform/ArgParse.h"

#include <iostream>

int ParseCommandLine(int argc, const char* const* argv, CommandLine& line, FILE* out, FILE* err)
{
    std::string templateFile;
    platform::ArgParser parser(
        {
            {'h', "help", platform::ArgOption::Help, nullptr, "show this help message and exit"},
            {'g', "gamename", platform::ArgOption::Text, &line.gameName, "game name."},
            {'l', "filename", platform::ArgOption::Text, &templateFile, "file name."},
            {'e', "editor", platform::ArgOption::Integer, &line.editorIndex, "editor index."},
            {'t', "token", platform::ArgOption::Text, &line.token, "access token."},
        },
        {"test_argparse [options] [[--] args]", "test_argparse [options]"},
        "A brief description of what the program does and how it works.",
        "Additional description of the program after the description of the arguments.");
    const int status = parser.Parse(argc, argv, out, err);
    if (status >= 0)
        return status;
    line.hasTemplate = !templateFile.empty();
    line.templateFile = templateFile;
    // A token handed over by a parent process comes through an inherited pipe, never on the
    // command line, where every user of the machine could read it.
    if (line.token == "-")
        std::getline(std::cin, line.token);
    return -1;
}
