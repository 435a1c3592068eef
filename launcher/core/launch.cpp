// SPDX-License-Identifier: GPL-2.0-or-later
#include "launch.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "file_io.h"
#include "paths.h"

#include <chrono>
#include <sstream>

#ifdef _WIN32
#include <wx/arrstr.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "wx_text.h"
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// Builds the game's command line and runs the program in two ways: detached for play, and with its
// output captured for the check of a game folder. StartGame and CheckGameFiles both first make
// sure the program is a regular file, then make the paths absolute and use the program's own
// folder as working directory. On Windows both go through wxExecute. Elsewhere StartGame uses
// SpawnDetached, which learns only whether the exec worked, while CheckGameFiles uses RunForOutput
// and passes the text to ParseCheckOutput. Nothing is kept between calls.
std::vector<std::string> GameArguments(const LaunchOptions& options)
{
    // The program comes first because this vector becomes the new process's argv, and
    // SpawnDetached also takes the path to execute from its first element.
    std::vector<std::string> args = {options.program, "--game-dir", options.game_folder,
                                     "--scale", Format("%d", options.scale),
                                     "--sb-rate", Format("%d", options.sb_rate)};
    if (options.fullscreen) args.push_back("--fullscreen");
    if (options.no_intro) args.push_back("--no-intro");
    const HostChoices& host = options.host;
    // A default-built HostChoices supplies the values to compare with, so a default changed in the
    // header is followed here for these comparisons. The plain flags further down rely on their
    // default being false.
    const HostChoices defaults;
    if (host.focus_pause != defaults.focus_pause) args.push_back("--no-focus-pause");
    if (host.music_volume != defaults.music_volume)
        args.insert(args.end(), {"--music-volume", Format("%d", host.music_volume)});
    if (host.effects_volume != defaults.effects_volume)
        args.insert(args.end(), {"--effects-volume", Format("%d", host.effects_volume)});
    if (host.integer_scale) args.push_back("--integer-scale");
    if (host.vsync) args.push_back("--vsync");
    if (!host.pad_map.empty()) args.insert(args.end(), {"--pad-map", host.pad_map});
    return args;
}

// Scale 3 gives "960 × 720". The range of 1 to 6 isn't enforced here.
std::string ScaleLabel(int scale) { return Format("%d \u00d7 %d", 320 * scale, 240 * scale); }

namespace {
// Resolves against the launcher's current folder without asking whether the path exists. If that
// fails, the text comes back as given instead of an exception being thrown.
std::string AbsolutePath(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(Utf8Path(path), ec);
    return ec ? path : PathText(absolute);
}

// The number is an errno value outside Windows and a Windows system error code there, so each
// branch needs its own lookup.
std::string StartError(const std::string& program, int error_code)
{
#ifdef _WIN32
    // Mended: the system's own text; std::system_category gives "Unknown error" there.
    const std::string reason = Utf8Text(wxSysErrorMsgStr(static_cast<unsigned long>(error_code)));
#else
    const std::string reason = std::system_category().message(error_code);
#endif
    return Format("Couldn't start %s.\n\n%s", FileNameOf(program).c_str(), reason.c_str());
}

#ifndef _WIN32
// Writes all of `n` bytes; safe between fork and exec.
void WriteAll(int fd, const void* data, size_t n)
{
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        // An interrupted write has taken nothing, so the same bytes are tried again. A short write
        // moves the pointer on and the loop sends the rest.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= static_cast<size_t>(w);
    }
}

// Starts the program detached: the launcher forks a child that forks the game
// and exits at once, so the game belongs to init and never becomes a zombie
// of the launcher. A close-on-exec pipe carries the errno of a failed chdir or
// exec back; a pipe closed without data means the exec succeeded.
bool SpawnDetached(const std::vector<std::string>& args, const std::string& cwd, int& error_code)
{
    // Built before the fork, since allocating memory in the child of a multi-threaded process can
    // deadlock. The pointers borrow the strings in args, and execv needs the null entry at the
    // end.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error_code = errno;
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        // errno is saved before the two close calls, which may overwrite it.
        error_code = errno;
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        const pid_t game = fork();
        if (game < 0) {
            const int e = errno;
            WriteAll(fds[1], &e, sizeof e);
            _exit(1);
        }
        // _exit instead of exit, so the copied launcher's exit handlers don't run and its buffered
        // output isn't flushed a second time.
        if (game > 0) _exit(0);
        // The game: default signal handling and an empty signal mask, as a
        // program started from a shell would have.
        sigset_t none;
        // The signal mask and ignored signals survive an exec, so without these steps the game
        // would inherit the launcher's.
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        signal(SIGCHLD, SIG_DFL);
        // The folder changes before the exec, so argv[0] must already be absolute, as StartGame
        // makes it. execv returns only on failure, so the lines below serve both a failed chdir
        // and a failed exec.
        if (chdir(cwd.c_str()) == 0) execv(argv[0], argv.data());
        const int e = errno;
        WriteAll(fds[1], &e, sizeof e);
        _exit(127);
    }
    // The launcher's own write end has to go, or the read below would never see the end of the
    // pipe.
    close(fds[1]);
    int status = 0;
    // Collects the short-lived middle process. Its exit status isn't examined, because the pipe
    // carries the result.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int reported = 0;
    ssize_t n;
    // Blocks until the error number arrives or the exec closes the last write end. The latter
    // makes read return 0, which counts as success below.
    while ((n = read(fds[0], &reported, sizeof reported)) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    if (n == static_cast<ssize_t>(sizeof reported)) {
        error_code = reported;
        return false;
    }
    return true;
}

// Runs the program with its output into a pipe, reads it to the end and
// waits for the exit status; a child still running at the deadline is killed.
bool RunForOutput(const std::vector<std::string>& args, const std::string& cwd, int timeout_ms, int& status,
                  std::string& output)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        const int null_fd = open("/dev/null", O_RDWR);
        // Input and error output go to /dev/null, so only standard output reaches the pipe. The
        // copies made by dup2 lack the close-on-exec flag and stay open in the program, while the
        // original descriptors close.
        dup2(null_fd, 0);
        dup2(null_fd, 2);
        dup2(fds[1], 1);
        if (chdir(cwd.c_str()) == 0) execv(argv[0], argv.data());
        // A failed chdir or exec shows up as exit status 127, which CheckGameFiles doesn't accept
        // as an answer.
        _exit(127);
    }
    close(fds[1]);
    // One deadline for the whole reading, on a clock that changes of the system time don't move.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    bool timed_out = false;
    for (;;) {
        // The remaining time is worked out anew each round: with a limit of 5000 ms and output
        // after 1200 ms, the next poll waits at most 3800 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        // A poll that ran out of time goes back to the top, where the deadline test ends the loop.
        if (ready <= 0) continue;
        char chunk[4096];
        const ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(chunk, static_cast<size_t>(n));
    }
    close(fds[0]);
    // The kill has to precede waitpid, which would otherwise wait for a child that may never end.
    if (timed_out) kill(child, SIGKILL);
    int wait_status = 0;
    while (waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status to report. On false, output may still hold what
    // was read so far.
    if (timed_out || !WIFEXITED(wait_status)) return false;
    status = WEXITSTATUS(wait_status);
    return true;
}
#endif
}  // namespace

std::vector<std::string> ParseCheckOutput(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        // getline cuts at the line feed only, so a Windows line ending leaves a carriage return.
        // Removing it first lets a blank line count as empty in the next test.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // rfind with position 0 matches only at the start of the line, so a line that mentions
        // RZ.CFG: further on is kept.
        if (line.empty() || line.rfind("RZ.CFG:", 0) == 0) continue;
        lines.push_back(line);
    }
    return lines;
}

GameFilesCheck CheckGameFiles(const std::string& program, const std::string& folder, int timeout_ms)
{
    GameFilesCheck check;
    if (!IsRegularFile(program)) return check;
    const std::string absolute = AbsolutePath(program);
    const std::vector<std::string> args = {absolute, "--game-dir", AbsolutePath(folder), "--check-folder"};
    int status = -1;
    std::string output;
#ifdef _WIN32
    // Synchronous, without a time limit there: the check reads the folder and ends.
    (void)timeout_ms;
    wxString command;
    // The command is a single string here, so each argument gets quotes to keep a folder name with
    // spaces in one piece.
    for (const std::string& a : args) command += (command.empty() ? "\"" : " \"") + WxText(a) + "\"";
    wxExecuteEnv env;
    env.cwd = WxText(FolderOf(absolute));
    wxGetEnvMap(&env.env);
    wxArrayString out_lines, err_lines;
    {
        // Silences wxWidgets' own error messages until the end of this block. Failure is told
        // through the result instead.
        wxLogNull quiet;
        status = static_cast<int>(wxExecute(command, out_lines, err_lines,
                                            wxEXEC_SYNC | wxEXEC_NODISABLE | wxEXEC_HIDE_CONSOLE, &env));
    }
    for (const wxString& line : out_lines) output += Utf8Text(line) + "\n";
#else
    if (!RunForOutput(args, FolderOf(absolute), timeout_ms, status, output)) return check;
#endif
    if (status != 0 && status != 1) return check;
    check.ran = true;
    check.lines = ParseCheckOutput(output);
    return check;
}

std::string CheckSummary(const std::vector<std::string>& lines, size_t shown)
{
    std::string text;
    // With five lines and shown = 3, the text is the first three lines followed by "... and 2
    // more."
    for (size_t i = 0; i < lines.size() && i < shown; ++i) text += (i ? "\n" : "") + lines[i];
    if (lines.size() > shown) text += Format("\n... and %d more.", static_cast<int>(lines.size() - shown));
    return text;
}

bool StartGame(const LaunchOptions& options, std::string& error)
{
    if (!IsRegularFile(options.program)) {
        error = Format("The game's program isn't there:\n\n%s", options.program.c_str());
        return false;
    }
    // The game runs in its own folder, so relative paths, checked from here,
    // go to it made absolute: it would not find them from there.
    LaunchOptions absolute = options;
    absolute.program = AbsolutePath(options.program);
    absolute.game_folder = AbsolutePath(options.game_folder);
    const std::vector<std::string> args = GameArguments(absolute);
    const std::string cwd = FolderOf(absolute.program);
#ifdef _WIN32
    // Holds the converted strings while argv borrows their buffers. It is filled completely before
    // pointers are taken, because a growing vector may move its strings and leave earlier pointers
    // dangling.
    std::vector<wxString> wide;
    for (const std::string& a : args) wide.push_back(WxText(a));
    std::vector<const wchar_t*> argv;
    for (const wxString& a : wide) argv.push_back(a.wc_str());
    argv.push_back(nullptr);
    wxExecuteEnv env;
    env.cwd = WxText(cwd);
    wxGetEnvMap(&env.env);
    long pid = 0;
    {
        wxLogNull quiet;
        // rzport is a console program: no console window beside the game's.
        pid = wxExecute(argv.data(), wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE, nullptr, &env);
    }
    // An asynchronous wxExecute returns 0 when the process couldn't be started.
    if (pid == 0) {
        error = StartError(options.program, static_cast<int>(wxSysErrorCode()));
        return false;
    }
#else
    int error_code = 0;
    if (!SpawnDetached(args, cwd, error_code)) {
        error = StartError(options.program, error_code);
        return false;
    }
#endif
    return true;
}
