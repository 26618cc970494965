#include "ArgParse.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace platform {

ArgParser::ArgParser(std::vector<ArgOption> options, std::vector<std::string> usages, std::string description,
                     std::string epilog)
    : options_(std::move(options)), usages_(std::move(usages)), description_(std::move(description)),
      epilog_(std::move(epilog))
{
}

void ArgParser::PrintHelp(FILE* out) const
{
    for (size_t i = 0; i < usages_.size(); ++i)
        std::fprintf(out, i == 0 ? "Usage: %s\n" : "   or: %s\n", usages_[i].c_str());
    if (!description_.empty())
        std::fprintf(out, "\n%s\n", description_.c_str());
    std::fprintf(out, "\n");
    for (const ArgOption& opt : options_) {
        std::string left = "    ";
        if (opt.shortName)
            left += std::string("-") + opt.shortName;
        if (opt.shortName && opt.longName)
            left += ", ";
        if (opt.longName)
            left += std::string("--") + opt.longName;
        if (opt.kind == ArgOption::Integer)
            left += "=<int>";
        else if (opt.kind == ArgOption::Text)
            left += "=<str>";
        if (left.size() <= 24)
            left.resize(26, ' ');
        else
            left += "\n" + std::string(26, ' ');
        std::fprintf(out, "%s%s\n", left.c_str(), opt.help);
    }
    if (!epilog_.empty())
        std::fprintf(out, "\n%s\n", epilog_.c_str());
}

int ArgParser::Fail(FILE* err, const std::string& line) const
{
    std::fprintf(err, "error: %s\n", line.c_str());
    for (size_t i = 0; i < usages_.size(); ++i)
        std::fprintf(err, i == 0 ? "Usage: %s\n" : "   or: %s\n", usages_[i].c_str());
    return 1;
}

int ArgParser::Take(const ArgOption& opt, bool asShort, const char* attached, int& i, int argc,
                    const char* const* argv, FILE* out, FILE* err)
{
    const std::string name =
        asShort ? std::string("`-") + opt.shortName + "`" : std::string("`--") + opt.longName + "`";
    if (opt.kind == ArgOption::Help) {
        if (attached)
            return Fail(err, "option " + name + " takes no value");
        PrintHelp(out);
        return 0;
    }
    const char* text = attached;
    if (!text) {
        if (i + 1 >= argc)
            return Fail(err, "option " + name + " requires a value");
        text = argv[++i];
    }
    if (opt.kind == ArgOption::Text) {
        *static_cast<std::string*>(opt.value) = text;
        return -1;
    }
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || n < INT_MIN || n > INT_MAX)
        return Fail(err, "option " + name + " expects an integer value");
    *static_cast<int*>(opt.value) = int(n);
    return -1;
}

int ArgParser::Parse(int argc, const char* const* argv, FILE* out, FILE* err)
{
    rest_.clear();
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-' || arg[1] == '\0') {
            rest_.emplace_back(arg);
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            for (++i; i < argc; ++i)
                rest_.emplace_back(argv[i]);
            break;
        }
        const ArgOption* found = nullptr;
        const char* attached = nullptr;
        const bool isLong = arg[1] == '-';
        if (isLong) {
            const char* nameStart = arg + 2;
            const char* eq = std::strchr(nameStart, '=');
            const size_t len = eq ? size_t(eq - nameStart) : std::strlen(nameStart);
            for (const ArgOption& opt : options_)
                if (opt.longName && std::strlen(opt.longName) == len &&
                    std::strncmp(opt.longName, nameStart, len) == 0)
                    found = &opt;
            attached = eq ? eq + 1 : nullptr;
        } else {
            for (const ArgOption& opt : options_)
                if (opt.shortName == arg[1])
                    found = &opt;
            attached = arg[2] ? arg + 2 : nullptr;
        }
        if (!found)
            return Fail(err, std::string("unknown option `") + arg + "`");
        const int status = Take(*found, !isLong, attached, i, argc, argv, out, err);
        if (status >= 0)
            return status;
    }
    return -1;
}

} // namespace platform
