// SPDX-License-Identifier: GPL-2.0-or-later
#include "exit_capture.h"

#include <cstdio>

#include "temp_dir.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"

// Windows has no fork. The test program runs again as a child with only the
// current test selected; in it the test runs up to the same capture_exit
// call, which runs its body for real with the output going to files. The
// calls before it hand back the results the parent got for them, as a forked
// child leaves the parent's state untouched too.
namespace {
constexpr const char* k_child_var = "RZ_EXIT_CAPTURE_CHILD";

// Each test begins with no folders of its own.
struct TestStart : testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { temp_dirs_of_this_test().clear(); }
};
const bool k_listening = (testing::UnitTest::GetInstance()->listeners().Append(new TestStart), true);

std::string current_test()
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

// The calls of the current test so far: their results, and in a child the
// number of calls made.
struct Calls {
    std::string test;
    std::vector<ExitResult> results;
    size_t made = 0;
};

Calls& calls_of_this_test()
{
    static Calls calls;
    if (current_test() != calls.test) calls = Calls{current_test(), {}, 0};
    return calls;
}

void write_text(std::ofstream& f, const std::string& s)
{
    const size_t n = s.size();
    f.write(reinterpret_cast<const char*>(&n), sizeof n);
    f.write(s.data(), static_cast<std::streamsize>(n));
}

std::string read_text(std::ifstream& f)
{
    size_t n = 0;
    f.read(reinterpret_cast<char*>(&n), sizeof n);
    std::string s(f ? n : 0, '\0');
    f.read(s.data(), static_cast<std::streamsize>(s.size()));
    return s;
}

// Child: "<call number>|<results file>|<stdout file>|<stderr file>".
struct ChildTask {
    size_t call = 0;
    std::string results, out, err;
};

bool child_task(ChildTask& task)
{
    const char* v = std::getenv(k_child_var);
    if (!v) return false;
    const std::string text = v;
    const size_t a = text.find('|'), b = text.find('|', a + 1), c = text.find('|', b + 1);
    task.call = std::stoul(text.substr(0, a));
    task.results = text.substr(a + 1, b - a - 1);
    task.out = text.substr(b + 1, c - b - 1);
    task.err = text.substr(c + 1);
    return true;
}

void redirect(int fd, const std::string& path, DWORD std_handle)
{
    const int file = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0644);
    _dup2(file, fd);
    _close(file);
    SetStdHandle(std_handle, reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

}  // namespace

ExitResult capture_exit(const std::function<void()>& body)
{
    Calls& calls = calls_of_this_test();
    ChildTask task;
    if (child_task(task)) {
        if (calls.made == 0) {
            std::ifstream f(task.results, std::ios::binary);
            for (size_t i = 0; i < task.call; ++i) {
                ExitResult r;
                f.read(reinterpret_cast<char*>(&r.status), sizeof r.status);
                r.out = read_text(f);
                r.err = read_text(f);
                calls.results.push_back(r);
            }
        }
        if (calls.made < task.call) return calls.results[calls.made++];
        std::fflush(stdout);
        std::fflush(stderr);
        redirect(1, task.out, STD_OUTPUT_HANDLE);
        redirect(2, task.err, STD_ERROR_HANDLE);
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(k_returned);
    }

    std::vector<std::string>& dirs = temp_dirs_of_this_test();
    std::string dir_list;
    for (const std::string& d : dirs) dir_list += (dir_list.empty() ? "" : "|") + d;
    const size_t dir_count = dirs.size();
    TempDir tmp;
    {
        std::ofstream f(tmp / "results", std::ios::binary);
        for (const ExitResult& r : calls.results) {
            f.write(reinterpret_cast<const char*>(&r.status), sizeof r.status);
            write_text(f, r.out);
            write_text(f, r.err);
        }
    }
    const std::string task_text =
        std::to_string(calls.results.size()) + "|" + tmp / "results" + "|" + tmp / "stdout" + "|" + tmp / "stderr";
    const ProcessResult p = run_process(own_program(), {"--gtest_filter=" + current_test()},
                                        {{k_child_var, task_text}, {"RZ_EXIT_CAPTURE_DIRS", dir_list}}, 300.0);
    ExitResult r;
    r.status = p.status;
    r.out = ::read_text(tmp / "stdout");
    r.err = ::read_text(tmp / "stderr");
    calls.results.push_back(r);
    dirs.resize(dir_count);  // this call's own folders are none of the test's
    return r;
}
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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
#endif
