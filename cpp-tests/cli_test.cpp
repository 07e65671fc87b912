// The tool as a process: the conversion table through real file
// descriptors, and what only the operating system can show.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "cases.h"
#include "tool.h"

namespace {

const std::string example = "3 7\n0 1 -1 1 t -1\n1 0 0 -1 2 p0 -1\n2 0 1 -1 -1\n";
const std::string example_dot =
    "digraph g {\n0[style=filled,label=\"0\"];\n0->1[label=\"t\"];\n1[label=\"1\\n0\"];\n"
    "1->2[label=\"p0\"];\n2[label=\"2\\n1\"];\n}\n";

// An automaton whose graph is far larger than any output block.
std::string large_automaton() {
    std::string s = "100000 0\n";
    for (int i = 0; i < 100000; ++i) s += std::to_string(i) + " 0 -1 " + std::to_string(i) + " & p0 ! p1 -1\n";
    return s;
}

TEST(Cli, EveryConversionCase) {
    for (const auto& c : conversion_cases()) {
        SCOPED_TRACE(std::string(c.name) + ", input " + escaped(c.input));
        auto r = run_tool({.input = c.input});
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
    }
}

TEST(Cli, ArgumentsAreIgnored) {
    auto r = run_tool({.input = example, .args = {"--help", "-o", "x.dot", "--version"}});
    EXPECT_EQ(r.out, example_dot);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// Output written before an error reaches the file before the message.
TEST(Cli, MessagesFollowTheOutputInOrder) {
    struct {
        std::string input, both;
    } cases[] = {
        {"1 0 0 0 -1 1 & p0 T", "digraph g {\n0[label=\"0\"];\n0->1[label=\"&p0T"
                                "unknown character 0x54\nerror in automaton\n"},
        {"0 0 x", "digraph g {\n}\nextraneous non-whitespace data at end of input\n"},
    };
    for (const auto& c : cases) {
        auto r = run_tool({.input = c.input, .stderr_to_stdout = true});
        EXPECT_EQ(r.out, c.both) << escaped(c.input);
        EXPECT_EQ(r.status, 1);
    }
}

TEST(Cli, TwentyMillionNestedOperands) {
    constexpr std::size_t depth = 20'000'000;
    std::string formula(depth, '&');
    formula += std::string(depth + 1, 't');
    auto r = run_tool({.input = "1 0 0 0 -1 1 " + formula + " -1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out == "digraph g {\n0[label=\"0\"];\n0->1[label=\"" + formula + "\"];\n}\n");
}

bool have_dev_full() { return access("/dev/full", W_OK) == 0; }

TEST(Cli, FailedWritesAreErrors) {
    const std::string inputs[] = {example, "1 0 0 0 -2", large_automaton()};
    for (const auto& input : inputs) {
        SCOPED_TRACE(escaped(input.substr(0, 40)));
        if (have_dev_full()) {
            auto full = run_tool({.input = input, .stdout_path = "/dev/full"});
            EXPECT_EQ(full.err, "error writing output\n");
            EXPECT_EQ(full.status, 1);
        }

        auto closed = run_tool({.input = input, .stdout_to_closed_pipe = true, .sigpipe_ignored = true});
        EXPECT_EQ(closed.err, "error writing output\n");
        EXPECT_EQ(closed.status, 1);

        // With SIGPIPE at its default, the signal ends the run, as for any filter.
        auto killed = run_tool({.input = input, .stdout_to_closed_pipe = true});
        EXPECT_EQ(killed.signal, SIGPIPE);
    }
    if (!have_dev_full()) GTEST_SKIP() << "no /dev/full here: the disk-full cases were skipped";
}

TEST(Cli, NothingWrittenNothingFailed) {
    if (!have_dev_full()) GTEST_SKIP() << "no /dev/full here: not checked";
    auto r = run_tool({.input = "", .stdout_path = "/dev/full"});
    EXPECT_EQ(r.err, "error in automaton\n");
    EXPECT_EQ(r.status, 1);
}

TEST(Cli, DirectoryAsInputIsAReadError) {
    auto r = run_tool({.stdin_path = "/"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "error reading input\n");
    EXPECT_EQ(r.status, 1);
}

// Reads from `fd` until `want` bytes have arrived or 10 s have passed.
std::string read_some(int fd, std::size_t want) {
    std::string s;
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    while (s.size() < want && poll(&p, 1, 10000) == 1) {
        long n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        s.append(buf, static_cast<std::size_t>(n));
    }
    return s;
}

// A pipeline sees each statement as soon as its input has been read, not
// when the block fills or the input ends.
TEST(Cli, OutputIsFlushedBeforeWaitingForInput) {
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    // The tool must not inherit the ends it does not use, or it would never
    // see the end of its input.
    for (int fd : {in[0], in[1], out[0], out[1]}) fcntl(fd, F_SETFD, FD_CLOEXEC);
    pid_t pid = spawn_tool(in[0], out[1], 2);
    close(in[0]);
    close(out[1]);
    const std::string first = "digraph g {\n0[label=\"0\"];\n0->1[label=\"p1\"];\n";
    ASSERT_EQ(write(in[1], "2 0 0 0 -1 1 p1 ", 16), 16);
    EXPECT_EQ(read_some(out[0], first.size()), first);
    ASSERT_EQ(write(in[1], "-1 1 0 -1 -1", 12), 12);
    close(in[1]);
    EXPECT_EQ(read_some(out[0], 1000), "1[label=\"1\"];\n}\n");
    int status;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(out[0]);
}

}  // namespace
