#pragma once

// The program's command line: the options "-h", "-g", "-l", "-e" and "-t" with their help text.

#include <cstdio>
#include <string>

struct CommandLine
{
    std::string gameName;     // -g: the game to open; empty opens the project guide
    std::string templateFile; // -l: the usage-analytics event template
    int editorIndex = 0;      // -e
    std::string token;        // -t: the access token; "-" reads it from standard input
    bool hasTemplate = false;
};

// Parses the arguments into line. Returns -1 when the program goes on, else the exit code: 0 after
// the help text (printed to out), 1 after an error line (printed to err).
int ParseCommandLine(int argc, const char* const* argv, CommandLine& line, FILE* out = stdout,
                     FILE* err = stderr);
