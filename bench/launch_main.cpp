// pixaro_bench_launch: measures one run of a program from outside.
//
//   pixaro_bench_launch [--to-exit] [--any-status] DEADLINE_SECONDS PROGRAM [ARGUMENTS...]
//
// Starts PROGRAM, takes the wall time until it prints a line "idle" on its
// standard output (with --to-exit: until it ends, for programs such as
// converters that only work and end), waits for it to end and prints one
// line:
//   "<seconds to idle> <peak resident KiB>"
// or "failed <reason>" (and exits with 1). PROGRAM's standard error is
// discarded. It must end with 0, unless --any-status is given (otf2bdf ends
// with 8 after writing its font).
//
// The peak comes from wait4, the kernel's figure for that one process. It is
// measured here, in a small process of its own, because a child's figure
// starts from the memory of the process that started it (the kernel carries
// the parent's high-water mark across the exec), and the benchmark process
// is large.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Where a program measured to its end holds the pipe: far from the
// descriptors it uses itself.
constexpr int HeldDescriptor = 99;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int fail(const char* reason)
{
    std::printf("failed %s\n", reason);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    bool toExit = false;
    bool anyStatus = false;
    for (; argc > 1; --argc, ++argv) {
        const std::string flag = argv[1];
        if (flag == "--to-exit")
            toExit = true;
        else if (flag == "--any-status")
            anyStatus = true;
        else
            break;
    }
    if (argc < 3)
        return fail("usage: pixaro_bench_launch [--to-exit] [--any-status] DEADLINE_SECONDS "
                    "PROGRAM [ARGUMENTS...]");
    const double deadline = std::atof(argv[1]);

    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        return fail("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (toExit) {
        // Its output is not wanted (cat's 9 MB would only be read here): the
        // program just holds the pipe open, so that its end shows as the
        // pipe's end, within the deadline.
        posix_spawn_file_actions_adddup2(&actions, channel[1], HeldDescriptor);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[2], &actions, nullptr, argv + 2, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    if (spawned != 0)
        return fail("cannot start the program");

    std::string received;
    double toIdle = -1;
    bool timedOut = false;
    for (;;) {
        const double left = deadline - secondsSince(start);
        if (left <= 0) {
            timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd ready {channel[0], POLLIN, 0};
        const int polled = poll(&ready, 1, int(left * 1000) + 1);
        if (polled <= 0)
            continue; // interrupted, or the deadline is checked again
        char bytes[256];
        const ssize_t got = read(channel[0], bytes, sizeof bytes);
        if (got <= 0)
            break; // the program has ended
        received.append(bytes, size_t(got));
        if (toIdle < 0 && received.find("idle\n") != std::string::npos)
            toIdle = secondsSince(start);
    }
    close(channel[0]);

    int status = 0;
    rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    if (toExit && !timedOut)
        toIdle = secondsSince(start);

    if (timedOut)
        return fail("deadline passed");
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && !anyStatus))
        return fail("the program failed");
    if (toIdle < 0)
        return fail("the program never went idle");
    std::printf("%.6f %ld\n", toIdle, long(usage.ru_maxrss)); // KiB on Linux
    return 0;
}
