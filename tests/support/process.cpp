// SPDX-License-Identifier: GPL-2.0-or-later
#include "process.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "temp_dir.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <cwctype>

namespace {
// Runs a child program until it ends or its time is up, and returns its status and output, with
// one implementation for Windows and one for POSIX. In both, run_process points the child's output
// and error streams at two files in a temporary folder and reads them back after the child has
// ended. With files instead of pipes, the child can't stall on a full pipe while the parent waits.
// The Windows helpers prepare what CreateProcessW takes: a single quoted command line, an
// environment block and inheritable handles.
std::wstring wide(const std::string& s)
{
    std::wstring w(s.size(), L'\0');
    // UTF-16 never needs more units than UTF-8 needs bytes, so the buffer is large enough; the
    // resize then cuts it to the units written.
    w.resize(static_cast<size_t>(
        MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), static_cast<int>(w.size()))));
    return w;
}

// One argument as the C runtime's command-line parser reads it back: quotes
// around it when it holds blanks or quotes, backslashes before a quote doubled.
void append_quoted(std::wstring& line, const std::wstring& arg)
{
    if (!line.empty()) line += L' ';
    // An empty argument must go through the quoting below, or it would vanish from the command
    // line.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        // Backslashes are held back until the next character is known. Before a quote they are
        // doubled and one more escapes the quote, so one backslash becomes three; before other
        // characters they stay as they are.
        line.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
        slashes = 0;
        line += c;
    }
    // Backslashes at the end stand before the closing quote, so they are doubled to keep it from
    // being read as an escaped one.
    line.append(2 * slashes, L'\\');
    line += L'"';
}

// Windows variable names ignore case, so "Path" and "PATH" must count as the same one.
bool same_name(const std::wstring& a, const std::wstring& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y) { return std::towupper(x) == std::towupper(y); });
}

// This process's environment with `env` laid over it. Windows keeps no empty
// variables: an empty value leaves the variable out.
std::wstring environment_block(const EnvList& env)
{
    std::vector<std::wstring> vars;
    wchar_t* own = GetEnvironmentStringsW();
    // The system's block is a row of zero-terminated strings that ends with an empty one.
    for (const wchar_t* p = own; *p; p += wcslen(p) + 1) vars.emplace_back(p);
    FreeEnvironmentStringsW(own);
    for (const auto& [k, v] : env) {
        const std::wstring name = wide(k);
        // The old entry goes before the new one is added, so a name occurs once. When `env` itself
        // holds a name twice, the later pair wins; run_rzport relies on this by putting its
        // defaults in front.
        std::erase_if(vars, [&](const std::wstring& var) {
            const size_t eq = var.find(L'=', 1);  // names such as "=C:" begin with '='
            return eq != std::wstring::npos && same_name(var.substr(0, eq), name);
        });
        if (!v.empty()) vars.push_back(name + L"=" + wide(v));
    }
    std::wstring block;
    for (const std::wstring& var : vars) block += var + L'\0';
    // Each variable already has its own zero; this further one marks the end of the block.
    block += L'\0';
    return block;
}

std::string lf_lines(const std::string& text)
{
    std::string lf;
    // Only a CR directly before an LF is dropped; a lone CR, or one at the very end, stays.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') lf += text[i];
    return lf;
}

HANDLE inheritable(const std::wstring& path, DWORD access, DWORD disposition)
{
    // TRUE marks the handle as inheritable; without it the child could not use it as a standard
    // stream.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &sa,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}
}  // namespace

std::string own_program()
{
    std::vector<wchar_t> w(32768);
    const DWORD n = GetModuleFileNameW(nullptr, w.data(), static_cast<DWORD>(w.size()));
    // The first call only measures the UTF-8 length and the second fills the string. `n` leaves
    // out the terminator, so none ends up in the result.
    const int size = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(n), s.data(), size, nullptr, nullptr);
    return s;
}

double cpu_seconds()
{
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    const auto ticks = [](FILETIME t) { return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime); };
    return (ticks(kernel) + ticks(user)) / 1e7;  // 100 ns units
}

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const EnvList& env, double timeout_s)
{
    TempDir tmp;
    const std::string out_path = tmp / "stdout";
    const std::string err_path = tmp / "stderr";
    ProcessResult r;
    {
        std::wstring line;
        append_quoted(line, wide(program));
        for (const std::string& a : args) append_quoted(line, wide(a));
        std::wstring block = environment_block(env);
        HANDLE in = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
        HANDLE out = inheritable(wide(out_path), GENERIC_WRITE, CREATE_ALWAYS);
        HANDLE err = inheritable(wide(err_path), GENERIC_WRITE, CREATE_ALWAYS);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = in;
        si.hStdOutput = out;
        si.hStdError = err;
        PROCESS_INFORMATION pi{};
        // CreateProcessW may write to the command line, so it gets the string's own buffer and not
        // a constant one.
        const bool started = CreateProcessW(wide(program).c_str(), line.data(), nullptr, nullptr, TRUE,
                                            CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(),
                                            nullptr, &si, &pi);
        // The child has its own copies by now. The parent's are closed whether or not the start
        // succeeded.
        CloseHandle(in);
        CloseHandle(out);
        CloseHandle(err);
        if (!started) {
            r.status = 127;  // as a failed exec
        } else {
            const DWORD ms = static_cast<DWORD>(timeout_s * 1000.0);
            DWORD code = 0;
            if (WaitForSingleObject(pi.hProcess, ms) == WAIT_TIMEOUT) {
                TerminateProcess(pi.hProcess, 128 + 9);  // as SIGKILL
                // TerminateProcess returns before the process is gone, so a second wait is needed
                // before the exit code and the files are read.
                WaitForSingleObject(pi.hProcess, INFINITE);
            }
            GetExitCodeProcess(pi.hProcess, &code);
            // The code is unsigned on Windows, so a crash code such as 0xC0000005 becomes a
            // negative status.
            r.status = static_cast<int>(code);
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
    }
    // A Windows program's text output ends its lines with CR LF.
    r.out = lf_lines(read_text(out_path));
    r.err = lf_lines(read_text(err_path));
    return r;
}
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The kernel resolves this link for whichever process uses it. The forked child still runs the
// same program when it calls execv, so it finds the right file.
std::string own_program() { return "/proc/self/exe"; }

double cpu_seconds()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const EnvList& env, double timeout_s)
{
    TempDir tmp;
    const std::string out_path = tmp / "stdout";
    const std::string err_path = tmp / "stderr";
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // Runs in the child, so the parent's environment is untouched. Later pairs overwrite
        // earlier ones, and an empty value stays set as empty, unlike on Windows.
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the parent, which would otherwise run or be written twice.
        _exit(127);
    }
    ProcessResult r;
    int wstatus = 0;
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        // With WNOHANG the call returns 0 while the child is running, so the loop can check the
        // time limit every 5 ms.
        pid_t w = waitpid(pid, &wstatus, WNOHANG);
        if (w == pid) break;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > timeout_s) {
            kill(pid, SIGKILL);
            // The killed child must still be waited for: this removes its process entry and fills
            // wstatus with the signal.
            waitpid(pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // An exit with 3 gives 3, and SIGKILL, signal 9, gives 137.
    if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus)) r.status = 128 + WTERMSIG(wstatus);
    r.out = read_text(out_path);
    r.err = read_text(err_path);
    return r;
}
#endif
