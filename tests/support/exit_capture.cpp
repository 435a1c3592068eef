// SPDX-License-Identifier: GPL-2.0-or-later
#include "exit_capture.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "temp_dir.h"

ExitResult capture_exit(const std::function<void()>& body)
{
    TempDir tmp;
    const std::string out_path = tmp / "stdout";
    const std::string err_path = tmp / "stderr";
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(k_returned);
    }
    ExitResult r;
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus))
        r.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        r.status = 128 + WTERMSIG(wstatus);
    r.out = read_text(out_path);
    r.err = read_text(err_path);
    return r;
}
