// Child environment and the exec in the child.
#include "exec/child_setup.h"

#include "exec/run_request.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

extern char** environ;

namespace {

// True only for an existing regular file with execute permission; an empty path is false.
bool IsExecutable(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// SHELL as a path: a bare name is looked up in PATH; anything unusable
// falls back to /bin/sh.
std::string ResolveShell(const std::string& shell, const std::string& path) {
    // An empty SHELL is not searched for and goes straight to /bin/sh.
    const std::string found = shell.empty() ? std::string() : FindProgram(shell, path, {});
    return IsExecutable(found) ? found : "/bin/sh";
}

} // namespace

std::vector<std::string> ProcessEnvironment() {
    std::vector<std::string> out;
    // A null environ gives an empty list.
    for (char** e = environ; e && *e; ++e)
        out.emplace_back(*e);
    return out;
}

CChildSpec::CChildSpec(const std::string& command, const std::vector<std::string>& processEnv,
                       const std::vector<TEnvVar>& table, const std::string& pathAppend)
    : m_env(processEnv) {
    // Children get each value expanded; one whose expansion passed the
    // limits is left out, as it was reported when the settings were read.
    for (const TEnvVar& v : table)
        if (v.Usable)
            Set(std::string(v.Name.Text(), static_cast<size_t>(v.Name.Length())),
                std::string(v.Expanded.Text(), static_cast<size_t>(v.Expanded.Length())));
    // PathAppend follows a ':' separator, for example "/usr/bin" becomes "/usr/bin:/opt/x". With
    // no PATH the new value is pathAppend alone.
    if (!pathAppend.empty()) {
        std::string path = Variable("PATH");
        if (!path.empty() && path.back() != ':') path += ':';
        Set("PATH", path + pathAppend);
    }
    Set("TERM", "xterm");
    // The shell is resolved after every Set, so the table's PATH and PathAppend both take part in
    // the search.
    m_shell = ResolveShell(Variable("SHELL"), Variable("PATH"));
    m_args = {m_shell, "-c", command};
    // m_argv and m_envp point into the strings of m_args and m_env. They are built last because a
    // later Set could reallocate m_env and leave these pointers dangling.
    for (std::string& a : m_args)
        m_argv.push_back(a.data());
    m_argv.push_back(nullptr);
    for (std::string& e : m_env)
        m_envp.push_back(e.data());
    m_envp.push_back(nullptr);
}

// Replaces the first entry with this name, or appends one; later duplicates are left as they are.
void CChildSpec::Set(const std::string& name, const std::string& value) {
    const std::string prefix = name + "=";
    for (std::string& e : m_env) {
        if (e.compare(0, prefix.size(), prefix) == 0) {
            e = prefix + value;
            return;
        }
    }
    m_env.push_back(prefix + value);
}

std::string CChildSpec::Variable(const std::string& name) const {
    const std::string prefix = name + "=";
    for (const std::string& e : m_env)
        if (e.compare(0, prefix.size(), prefix) == 0) return e.substr(prefix.size());
    return {};
}

void CChildSpec::ExecInChild() const {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    // Resets every signal whose handling can be changed; SIGKILL and SIGSTOP cannot be changed.
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // close_range shuts every descriptor from 3 up in one call; if it fails, descriptors 3 to 1023
    // are closed one by one.
    if (syscall(SYS_close_range, 3u, ~0u, 0u) != 0) {
        for (int fd = 3; fd < 1024; ++fd)
            close(fd);
    }
    execve(m_shell.c_str(), m_argv.data(), m_envp.data());
    // Reached only when execve fails; _exit skips atexit handlers and stdio flushing in the forked
    // copy.
    _exit(127);
}

std::unique_ptr<CChildSpec> NewChildSpec(const std::string& command) {
    const TOptions& o = Options();
    return std::make_unique<CChildSpec>(
        command, ProcessEnvironment(), o.Environment,
        std::string(o.PathAppend.Text(), static_cast<size_t>(o.PathAppend.Length())));
}
