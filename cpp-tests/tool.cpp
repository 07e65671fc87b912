/*
 * Starts the tool as a child process and collects what it wrote and how it ended. run_tool opens a
 * descriptor for each standard stream, hands them to spawn_tool, waits for the child, and only
 * then reads the output back. Captured streams go to temporary files, not pipes, so a child with
 * much output cannot block on a full pipe while the parent waits. Parent and child share each
 * file's offset, which is why files are rewound before they are read.
 */
#include "tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace {

// Call it directly on the result of a system call, since perror reports whatever errno holds by
// then.
void check(bool ok, const char* what) {
    if (!ok) {
        std::perror(what);
        throw std::runtime_error(what);
    }
}

// An unlinked temporary file in $TMPDIR (or /tmp), open for reading and
// writing.
int temp_file() {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/aut2dot-test-XXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs a modifiable string, and the unlink
    // below then uses the real name.
    int fd = mkstemp(name.data());
    check(fd >= 0, "mkstemp");
    // The file lives on until its last descriptor is closed, so nothing stays behind even if a
    // test dies.
    unlink(name.c_str());
    return fd;
}

// The launcher's words (an emulator under a cross build), then the tool.
std::vector<std::string> tool_command() {
    std::vector<std::string> words;
    std::string launcher = AUT2DOT_LAUNCHER;
    // Words are separated by the byte 0x1f, so they may contain blanks, and empty words are
    // dropped. With "a", two separators and "b", start goes 0, 2, 3 and then 5, past the size of
    // 4, which ends the loop.
    for (std::size_t start = 0; start < launcher.size();) {
        std::size_t end = launcher.find('\x1f', start);
        if (end == std::string::npos) end = launcher.size();
        if (end > start) words.push_back(launcher.substr(start, end - start));
        start = end + 1;
    }
    words.emplace_back(tool_path());
    return words;
}

std::string read_all(int fd) {
    std::string s;
    // The child's writes left the shared offset at the end, where read would return nothing.
    check(lseek(fd, 0, SEEK_SET) == 0, "lseek");
    char buf[65536];
    for (long n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
    return s;
}

}  // namespace

const char* tool_path() { return AUT2DOT_PATH; }

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The caller keeps its three descriptors and must wait for the returned pid.
pid_t spawn_tool(int in, int out, int err, const std::vector<std::string>& args, bool sigpipe_ignored) {
    std::vector<std::string> words = tool_command();
    words.insert(words.end(), args.begin(), args.end());
    // posix_spawn may report a failed exec only as exit status 127, which a
    // test would show as a wrong answer: a tool that cannot start is said so.
    if (access(words[0].c_str(), X_OK) != 0)
        throw std::runtime_error("cannot run " + words[0] + ": " + std::strerror(errno));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);

    // An ignored signal stays ignored across exec; a defaulted one is reset.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t sigpipe;
    sigemptyset(&sigpipe);
    sigaddset(&sigpipe, SIGPIPE);
    // Ignored here just for the spawn, so the child's disposition depends on the argument and not
    // on what this process had; the old handler is put back before any error is thrown.
    auto old = std::signal(SIGPIPE, SIG_IGN);
    if (!sigpipe_ignored) {
        posix_spawnattr_setsigdefault(&attr, &sigpipe);
        // Without this flag posix_spawn does not look at the signal set.
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    }

    // The pointers lead into the strings of words, which must stay unchanged until posix_spawn
    // returns.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    pid_t pid;
    // The error comes back as the result, not in errno, and PATH is not searched, so words[0] has
    // to be a path.
    int rc = posix_spawn(&pid, words[0].c_str(), &actions, &attr, argv.data(), environ);
    std::signal(SIGPIPE, old);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) throw std::runtime_error("cannot run " + words[0] + ": " + std::strerror(rc));
    return pid;
}

bool have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string shell_output(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return "(command failed)";
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    // pclose waits for the command and returns its wait status.
    if (pclose(p) != 0) out += "\n(command failed)";
    return out;
}

tool_result run_tool(const tool_run& run) {
    int in;
    if (run.stdin_path != nullptr) {
        in = open(run.stdin_path, O_RDONLY);
    } else {
        in = temp_file();
        check(write(in, run.input.data(), run.input.size()) == static_cast<long>(run.input.size()), "write");
        // Without this the tool would start reading at the end of its input.
        check(lseek(in, 0, SEEK_SET) == 0, "lseek");
    }
    check(in >= 0, "open stdin");

    int out;
    if (run.stdout_path != nullptr) {
        out = open(run.stdout_path, O_WRONLY);
    } else if (run.stdout_to_closed_pipe) {
        int p[2];
        check(pipe(p) == 0, "pipe");
        // Closed before the spawn, so that no process holds the read end and the tool's first
        // write to the pipe fails.
        close(p[0]);
        out = p[1];
    } else {
        out = temp_file();
    }
    check(out >= 0, "open stdout");
    int err = temp_file();

    // Passing out twice makes both streams share one offset, so their text lands in the order
    // written; r.err then stays empty.
    pid_t pid = spawn_tool(in, out, run.stderr_to_stdout ? out : err, run.args, run.sigpipe_ignored);

    int wstatus;
    check(waitpid(pid, &wstatus, 0) == pid, "waitpid");
    tool_result r;
    if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
    // The other kinds of output are open for writing only and cannot be read back.
    if (run.stdout_path == nullptr && !run.stdout_to_closed_pipe) r.out = read_all(out);
    r.err = read_all(err);
    close(in);
    close(out);
    close(err);
    return r;
}
