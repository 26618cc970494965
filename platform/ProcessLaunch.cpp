#include "ProcessLaunch.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

bool StartDetached(const std::string& program, const std::vector<std::string>& args, const std::string& input)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int in[2] = {-1, -1};
    int status[2]; // closes on exec: an empty read means the exec succeeded
    if (pipe2(status, O_CLOEXEC) != 0)
        return false;
    if (!input.empty() && pipe2(in, O_CLOEXEC) != 0) {
        close(status[0]);
        close(status[1]);
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // The middle child starts the program and leaves at once, so the program is nobody's
        // child here and leaves no zombie behind.
        if (fork() != 0)
            _exit(0);
        setsid();
        if (in[0] >= 0)
            dup2(in[0], STDIN_FILENO);
        execv(program.c_str(), argv.data());
        const int err = errno;
        WriteAll(status[1], reinterpret_cast<const char*>(&err), sizeof err);
        _exit(127);
    }
    close(status[1]);
    if (in[0] >= 0)
        close(in[0]);
    bool started = false;
    if (pid > 0) {
        waitpid(pid, nullptr, 0);
        int err = 0;
        ssize_t n;
        while ((n = read(status[0], &err, sizeof err)) < 0 && errno == EINTR) {
        }
        started = n == 0;
        if (started && in[1] >= 0) {
            const std::string line = input + "\n";
            // A reader that went away must not kill us with SIGPIPE.
            struct sigaction ignore
            {
            }, old{};
            ignore.sa_handler = SIG_IGN;
            sigaction(SIGPIPE, &ignore, &old);
            WriteAll(in[1], line.data(), line.size());
            sigaction(SIGPIPE, &old, nullptr);
        }
    }
    close(status[0]);
    if (in[1] >= 0)
        close(in[1]);
    return started;
}

} // namespace platform
