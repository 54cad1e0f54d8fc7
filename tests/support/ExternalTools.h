// Runs an independent tool (ffprobe, ffmpeg, mediainfo) on a file a test
// wrote and collects what it printed, without a shell in between.

#ifndef KAVREL_TESTS_SUPPORT_EXTERNALTOOLS_H
#define KAVREL_TESTS_SUPPORT_EXTERNALTOOLS_H

#include <cerrno>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ExternalTools
{

/// What a program run by run() left: its exit status (-1 when it did not
/// exit normally) and what it printed on each of its two streams.
struct Ran
{
    int status = -1;
    std::string out;
    std::string err;
};

/// Runs a program with a fixed argument list (no shell) and collects its
/// stdout and stderr apart, both read as they come so that neither pipe can
/// fill up and stall the program.
inline Ran run(std::vector<std::string> const& argv)
{
    Ran ran;
    int out[2], err[2];
    if (::pipe(out) != 0)
        return ran;
    if (::pipe(err) != 0)
    {
        ::close(out[0]);
        ::close(out[1]);
        return ran;
    }
    pid_t const pid = ::fork();
    if (pid == 0)
    {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        ::close(err[0]);
        ::close(err[1]);
        std::vector<char*> args;
        for (std::string const& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (pid < 0)
    {
        ::close(out[0]);
        ::close(err[0]);
        return ran;
    }
    struct pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&ran.out, &ran.err};
    for (int open = 2; open > 0;)
    {
        if (::poll(fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i)
        {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            ssize_t const n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0)
                texts[i]->append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)
            {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (int i = 0; i < 2; ++i)
        if (fds[i].fd >= 0)
            ::close(fds[i].fd);
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        ran.status = WEXITSTATUS(status);
    return ran;
}

inline bool installed(char const* path)
{
    return ::access(path, X_OK) == 0;
}

} // namespace ExternalTools

#endif
