#include "Log/LogConfig.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "Object/Root.h"

namespace ZELK {

namespace {

std::tm localNow()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string timeStampedName(const std::string& suffix)
{
    std::tm tm = localNow();
    char name[128];
    if (suffix.empty())
        std::snprintf(name, sizeof name, "ZelkLog_%02d%02d_%02d%02d%02d.txt", tm.tm_mon + 1, tm.tm_mday,
                      tm.tm_hour, tm.tm_min, tm.tm_sec);
    else
        std::snprintf(name, sizeof name, "ZelkLog_%02d%02d_%02d%02d%02d_%s.txt", tm.tm_mon + 1, tm.tm_mday,
                      tm.tm_hour, tm.tm_min, tm.tm_sec, suffix.c_str());
    return name;
}

// The log file name when the configuration file is read: a host that manages the log without a
// suffix keeps the plain name; otherwise the name carries the start time (and the root's suffix).
std::string fileStartingName()
{
    const Root* root = Root::getSingletonPtr();
    const std::string suffix = root ? root->getLogFileSuffix() : std::string();
    if (root && root->isHostManagesLog() && suffix.empty())
        return LogConfig().fileName;
    return timeStampedName(suffix);
}

std::string trimUpper(const std::string& text)
{
    const char* blanks = " \t\r\n";
    size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(blanks);
    std::string out = text.substr(begin, end - begin + 1);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

} // namespace

LogConfig makeBuiltInLogConfig()
{
    LogConfig config;
    config.fileName = timeStampedName({});
    config.console = true;
    config.vsConsole = true;
    config.file = true;
    config.level = LogLevel::Debug;
    config.timestamp = true;
    config.append = false;
    return config;
}

void applyLogConfigLine(LogConfig& config, const std::string& line)
{
    if (line.empty() || line[0] == '#')
        return;
    size_t eq = line.find('=');
    if (eq == std::string::npos)
        return;
    const std::string key = trimUpper(line.substr(0, eq));
    const std::string value = trimUpper(line.substr(eq + 1));
    if (key == "APPENDER") {
        size_t start = 0;
        for (;;) {
            size_t comma = value.find(',', start);
            const std::string item = trimUpper(value.substr(start, comma - start));
            if (item == "CONSOLE")
                config.console = true;
            else if (item == "VSCONSOLE")
                config.vsConsole = true;
            else if (item == "FILE")
                config.file = true;
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    } else if (key == "LOGFILE") {
        if (!value.empty())
            config.fileName = value;
    } else if (key == "LOGLEVEL") {
        config.level = Log::convertLevel(value);
    } else if (key == "TIMESTAMP") {
        config.timestamp = value == "TRUE";
    } else if (key == "LOGAPPEND") {
        config.append = value == "TRUE";
    }
}

LogConfig loadLogConfig(const std::string& path)
{
    LogConfig config;
    config.fileName = fileStartingName();
    config.console = true;
    config.vsConsole = true;

    std::ifstream in(path, std::ios::binary);
    if (!in)
        return config;
    std::string line;
    while (std::getline(in, line))
        applyLogConfigLine(config, line);
    return config;
}

} // namespace ZELK
