// Detached starts and the X11 test.
#include "exec/detached.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so ldd runs with this process's environment.
extern char** environ;

namespace {
constexpr size_t kLddLine = 1024;
}

int StartDetached(const CChildSpec& spec) {
    // The middle child starts a new session, forks the program and exits at once, so the waitpid
    // below returns quickly. The result is 0 even when the inner fork or the exec fails, since
    // only the middle child is waited for.
    const pid_t middle = fork();
    if (middle < 0) return errno;
    if (middle == 0) {
        setsid();
        const pid_t program = fork();
        if (program != 0) _exit(program < 0 ? 1 : 0);
        // Standard input, output and error all point at /dev/null; if the open fails they stay as
        // inherited.
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            if (null > 2) close(null);
        }
        spec.ExecInChild();
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    return 0;
}

bool IsX11Program(const std::string& path, const std::string& ldd) {
    int fds[2];
    // Both pipe ends are close-on-exec; the dup2 file action gives ldd a copy on fd 1 without that
    // flag.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string argv0 = ldd, argv1 = path;
    char* argv[] = {argv0.data(), argv1.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, ldd.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    bool x11 = false;
    FILE* in = fdopen(fds[0], "r");
    if (in) {
        char line[kLddLine + 1];
        // Reading stops at the first line that holds "libX11". The waitpid afterwards reaps ldd
        // either way.
        while (!x11 && std::fgets(line, sizeof line, in))
            x11 = std::strstr(line, "libX11") != nullptr;
        std::fclose(in);
    } else {
        close(fds[0]);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return x11;
}
