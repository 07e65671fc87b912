// Runs the built aut2dot as a separate process, with its standard streams
// bound as a test needs.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct tool_run {
    std::string input;                  // standard input, unless stdin_path is set
    const char* stdin_path = nullptr;   // a file (or directory) opened as standard input
    const char* stdout_path = nullptr;  // a file opened as standard output
    bool stdout_to_closed_pipe = false; // a pipe whose read end is already closed
    bool sigpipe_ignored = false;       // else the default disposition
    bool stderr_to_stdout = false;      // 2>&1, to see the order of both
    std::vector<std::string> args;
};

struct tool_result {
    std::string out;
    std::string err;
    int status = -1;  // the exit status, or -1 when killed by a signal
    int signal = 0;
};

tool_result run_tool(const tool_run& run);

// Path of the tool under test.
const char* tool_path();

// Starts the tool (through the launcher, if any) with the given standard
// streams; throws "cannot run ..." when it cannot be started.
pid_t spawn_tool(int in, int out, int err, const std::vector<std::string>& args = {},
               bool sigpipe_ignored = false);

// The whole of a file, or "" when it cannot be read.
std::string read_file(const std::string& path);

// Whether `program` is on PATH.
bool have(const char* program);

// What a shell command writes on standard output, with "\n(command failed)"
// appended when it exits with anything but 0.
std::string shell_output(const std::string& command);
