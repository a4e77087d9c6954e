// Everything a child process needs, prepared before fork so the child only
// calls async-signal-safe functions: the shell (SHELL, else /bin/sh), its
// arguments (shell, "-c", command) and the environment (the process
// environment, then the environment table, PATH with PathAppend added,
// TERM=xterm).
#pragma once

#include "foundation/options.h"

#include <memory>
#include <string>
#include <vector>

class CChildSpec {
public:
    // processEnv: "name=value" strings (environ).
    CChildSpec(const std::string& command, const std::vector<std::string>& processEnv,
               const std::vector<TEnvVar>& table, const std::string& pathAppend);
    CChildSpec(const CChildSpec&) = delete;
    CChildSpec& operator=(const CChildSpec&) = delete;

    const std::string& Shell() const { return m_shell; }
    const std::vector<std::string>& Arguments() const { return m_args; }
    const std::vector<std::string>& Environment() const { return m_env; }
    // The value of a variable of the child's environment ("" when unset).
    std::string Variable(const std::string& name) const;

    // In the child after fork: default signal handling, nothing blocked, no
    // descriptor above 2 left open, then exec. Never returns.
    [[noreturn]] void ExecInChild() const;

private:
    void Set(const std::string& name, const std::string& value);

    std::string m_shell;
    std::vector<std::string> m_args;
    std::vector<std::string> m_env;
    std::vector<char*> m_argv; // pointers into m_args, null-terminated
    std::vector<char*> m_envp; // pointers into m_env, null-terminated
};

// The process environment as "name=value" strings.
std::vector<std::string> ProcessEnvironment();

// The environment built from the settings (Options().Environment, PathAppend).
std::unique_ptr<CChildSpec> NewChildSpec(const std::string& command);
