// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a program as a child process with extra environment variables and
// collects its exit status, standard output and standard error.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct ProcessResult {
    int status = -1;     // exit status, or 128 + signal number
    std::string out;
    std::string err;
};

using EnvList = std::vector<std::pair<std::string, std::string>>;

// `timeout_s` kills the child (status 128 + SIGKILL) when it runs longer.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const EnvList& env = {}, double timeout_s = 60.0);

// The running program's own file, to start it again as a child.
std::string own_program();

// The processor time this process has used, in seconds (user and system).
double cpu_seconds();

#ifdef RZPORT_EXE
// rzport headless: dummy video and audio drivers unless `env` says otherwise.
inline ProcessResult run_rzport(const std::vector<std::string>& args, EnvList env = {},
                                double timeout_s = 60.0)
{
    env.insert(env.begin(), {"SDL_AUDIODRIVER", "dummy"});
    env.insert(env.begin(), {"SDL_VIDEODRIVER", "dummy"});
    return run_process(RZPORT_EXE, args, env, timeout_s);
}
#endif
