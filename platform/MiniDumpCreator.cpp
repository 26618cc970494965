#include "MiniDumpCreator.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kMaxReporterArgs = 32;

// Everything the handler needs is prepared at installation: a signal handler may not allocate.
struct DumpState
{
    std::string folder;
    std::string program;
    std::string reporter;
    std::vector<std::string> reporterArgs;
    int keepDays = -1;
    long utcOffset = 0; // seconds east of UTC at installation
    std::vector<char> altStack;
};

DumpState* g_state = nullptr;
std::atomic<bool> g_handling{false};

// Writes "YYYYMMDD_hhmmss" for local seconds t, without the C library's time zone lock.
void FormatDate(long long t, char out[16])
{
    long long days = t / 86400;
    long long rem = t % 86400;
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    // Civil date from days since 1970 (H. Hinnant's algorithm).
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    const long long y = yoe + era * 400 + (m <= 2);
    std::snprintf(out, 16, "%04d%02d%02d_%02d%02d%02d", int(y % 10000), m, d, int(rem / 3600),
                  int(rem / 60 % 60), int(rem % 60));
}

// Local seconds of "YYYYMMDD_hhmmss.dmp", or false when the text is not one.
bool ParseDate(const char* text, long long& out)
{
    int y, mo, d, h, mi, s;
    char tail[8] = {};
    if (std::strlen(text) != 20 ||
        std::sscanf(text, "_%4d%2d%2d_%2d%2d%2d%7s", &y, &mo, &d, &h, &mi, &s, tail) != 7 ||
        std::strcmp(tail, ".dmp") != 0)
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
        return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    out = (long long)timegm(&tm);
    return true;
}

void WriteText(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= size_t(n);
    }
}

void CopyFile(int to, const char* path)
{
    const int from = open(path, O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return;
    char buf[4096];
    ssize_t n;
    while ((n = read(from, buf, sizeof buf)) > 0)
        if (write(to, buf, size_t(n)) != n)
            break;
    close(from);
}

const char* SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void StartReporter(const DumpState& st, const char* dumpPath, long long occurrence, int sig, void* address)
{
    if (st.reporter.empty())
        return;
    char occ[32], exc[32];
    std::snprintf(occ, sizeof occ, "%lld", occurrence);
    if (address)
        std::snprintf(exc, sizeof exc, "%p", address);
    else
        std::snprintf(exc, sizeof exc, "%d", sig);
    // A fixed array: nothing is allocated after a crash.
    const char* argv[8 + kMaxReporterArgs];
    int argc = 0;
    argv[argc++] = st.reporter.c_str();
    argv[argc++] = "--dump";
    argv[argc++] = dumpPath;
    if (!st.reporterArgs.empty()) {
        for (const char* a : {"--occurrence", (const char*)occ, "--exception", (const char*)exc})
            argv[argc++] = a;
        for (const std::string& a : st.reporterArgs)
            argv[argc++] = a.c_str();
    }
    argv[argc] = nullptr;
    const pid_t pid = fork();
    if (pid == 0) {
        // The reporter outlives the crashed process: it gets its own session.
        setsid();
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
}

void OnCrash(int sig, siginfo_t* info, void*)
{
    if (g_handling.exchange(true) || !g_state) {
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    const DumpState& st = *g_state;
    const long long now = (long long)time(nullptr) + st.utcOffset;
    char date[16];
    FormatDate(now, date);
    char path[4096];
    std::snprintf(path, sizeof path, "%s/%s_%s.dmp", st.folder.c_str(), st.program.c_str(), date);

    WriteText(STDERR_FILENO, "so sorry! The software is abnormal!\n");
    // A new file only: an existing file or link of that name is never written through.
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    void* address = info ? info->si_addr : nullptr;
    if (fd >= 0) {
        char head[256];
        std::snprintf(head, sizeof head, "signal %d (%s), code %d, address %p, pid %d\n\nbacktrace:\n", sig,
                      SignalName(sig), info ? info->si_code : 0, address, int(getpid()));
        WriteText(fd, head);
        void* frames[128];
        const int count = backtrace(frames, 128);
        backtrace_symbols_fd(frames, count, fd);
        WriteText(fd, "\nmemory map:\n");
        CopyFile(fd, "/proc/self/maps");
        close(fd);
        StartReporter(st, path, now - st.utcOffset, sig, address);
        char name[32];
        std::snprintf(name, sizeof name, "_%s.dmp", date);
        MiniDumpCreator::Prune(st.folder, st.program, name, now, st.keepDays);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

std::vector<std::string> SplitBlanks(const char* text)
{
    std::vector<std::string> parts;
    std::string cur;
    for (const char* p = text; p && *p; ++p) {
        if (*p == ' ' || *p == '\t') {
            if (!cur.empty())
                parts.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    if (!cur.empty())
        parts.push_back(cur);
    return parts;
}

} // namespace

std::string MiniDumpCreator::DatePart(long long t)
{
    char date[16];
    FormatDate(t, date);
    return std::string("_") + date + ".dmp";
}

void MiniDumpCreator::Prune(const std::string& folder, const std::string& programName,
                            const std::string& keep, long long now, int keepDays)
{
    if (keepDays == -1)
        return;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* e = readdir(dir)) {
        const char* name = e->d_name;
        if (std::strncmp(name, programName.c_str(), programName.size()) != 0)
            continue;
        const char* part = name + programName.size();
        long long when = 0;
        if (strcasecmp(part, keep.c_str()) == 0 || !ParseDate(part, when))
            continue;
        if (keepDays == 0 || when + (long long)keepDays * 86400 < now) {
            char path[4096];
            std::snprintf(path, sizeof path, "%s/%s", folder.c_str(), name);
            unlink(path);
        }
    }
    closedir(dir);
}

int MiniDumpCreator::Install(const char* programName, const char* dumpFolder, const char* reporter,
                             const char* reporterArgs, const char* const*, int, int keepDays)
{
    auto st = std::make_unique<DumpState>();
    if (programName) {
        st->program = programName;
    } else {
        char exe[4096];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0)
            return 0;
        exe[n] = 0;
        const char* slash = std::strrchr(exe, '/');
        if (!slash)
            return 0;
        st->program = slash + 1;
        const size_t dot = st->program.rfind('.');
        if (dot != std::string::npos && dot > 0)
            st->program.resize(dot);
    }
    if (st->program.empty() || st->program.find('/') != std::string::npos)
        return 0;
    if (dumpFolder) {
        st->folder = dumpFolder;
        if (st->folder.empty())
            return 0;
        if (st->folder.size() > 1 && (st->folder.back() == '/' || st->folder.back() == '\\'))
            st->folder.pop_back();
    } else {
        const char* tmp = std::getenv("TMPDIR");
        st->folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + st->program;
    }
    if (mkdir(st->folder.c_str(), 0700) != 0 && errno != EEXIST)
        return 0;
    if (reporter) {
        if (!*reporter)
            return 0;
        st->reporter = reporter;
        st->reporterArgs = SplitBlanks(reporterArgs);
        if (st->reporterArgs.size() > kMaxReporterArgs)
            return 0;
    }
    st->keepDays = keepDays;
    const time_t now = time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    st->utcOffset = local.tm_gmtoff;

    // The handler runs on a stack of its own, so a stack overflow still writes its dump.
    st->altStack.resize(std::max<size_t>(SIGSTKSZ, 64 * 1024));
    stack_t ss{};
    ss.ss_sp = st->altStack.data();
    ss.ss_size = st->altStack.size();
    if (sigaltstack(&ss, nullptr) != 0)
        return 0;
    delete g_state;
    g_state = st.release();
    struct sigaction sa
    {
    };
    sa.sa_sigaction = OnCrash;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        sigaction(sig, &sa, nullptr);
    return 1;
}

int MiniDumpCreator::IsInstalled()
{
    struct sigaction sa
    {
    };
    if (sigaction(SIGSEGV, nullptr, &sa) != 0)
        return 0;
    return (sa.sa_flags & SA_SIGINFO) && sa.sa_sigaction == OnCrash ? 1 : 0;
}
