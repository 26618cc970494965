#pragma once

// A small command-line option parser: short options ("-g name", "-gname"), long options
// ("--gamename name", "--gamename=name"), text and integer values, a help option, and "--" ending
// the options. Help and errors are printed in one fixed layout.

#include <cstdio>
#include <string>
#include <vector>

namespace platform {

struct ArgOption
{
    enum Kind
    {
        Help,
        Text,
        Integer
    };
    char shortName;
    const char* longName;
    Kind kind;
    void* value; // std::string* for Text, int* for Integer, unused for Help
    const char* help;
};

class ArgParser
{
public:
    ArgParser(std::vector<ArgOption> options, std::vector<std::string> usages, std::string description,
              std::string epilog);

    // Parses argv[1..argc-1]. Returns -1 when the program goes on (positional arguments are kept
    // in Rest()), 0 after printing the help to out, 1 after printing an error line and the usage
    // to err.
    int Parse(int argc, const char* const* argv, FILE* out = stdout, FILE* err = stderr);

    void PrintHelp(FILE* out) const;
    const std::vector<std::string>& Rest() const { return rest_; }

private:
    int Fail(FILE* err, const std::string& line) const;
    int Take(const ArgOption& opt, bool asShort, const char* attached, int& i, int argc,
             const char* const* argv, FILE* out, FILE* err);

    std::vector<ArgOption> options_;
    std::vector<std::string> usages_;
    std::string description_;
    std::string epilog_;
    std::vector<std::string> rest_;
};

} // namespace platform
