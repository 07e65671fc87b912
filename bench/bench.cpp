// aut2dot's benchmark: streaming speed, start-up cost and memory, each as a
// ratio against a comparator measured side by side in the same run, so the
// figures mean something on a shared, noisy machine. Not a test: it asserts
// no timing, but it does check its own result.
//
//   aut2dot_bench <path to aut2dot> [path to the scalar-only aut2dot] [rounds]

#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "generate.h"

extern char** environ;

namespace {

struct measurement {
    double wall = 0;  // seconds
    double cpu = 0;   // user + system seconds
    long max_rss_kib = 0;
    int status = -1;
};

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Runs argv with standard input from in_fd and standard output to out_fd.
measurement run(const std::vector<const char*>& argv, int in_fd, int out_fd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    std::vector<char*> args;
    for (const char* a : argv) args.push_back(const_cast<char*>(a));
    args.push_back(nullptr);
    measurement m;
    double start = now();
    pid_t pid;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::perror(args[0]);
        std::exit(2);
    }
    int status;
    rusage usage;
    wait4(pid, &status, 0, &usage);
    m.wall = now() - start;
    m.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    m.max_rss_kib = usage.ru_maxrss;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return m;
}

measurement run_on_file(const std::vector<const char*>& argv, const std::string& input, const char* output = "/dev/null") {
    int in = open(input.c_str(), O_RDONLY);
    int out = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) {
        std::perror(input.c_str());
        std::exit(2);
    }
    measurement m = run(argv, in, out);
    close(in);
    close(out);
    return m;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void fail(const char* what) {
    std::fprintf(stderr, "aut2dot_bench: %s\n", what);
    std::exit(1);
}

// The output must have the shape of the whole graph of the generated
// automaton: one node statement per state, one edge statement per
// transition.
void verify(const std::string& dot_path, const generated_counts& counts) {
    std::FILE* f = std::fopen(dot_path.c_str(), "r");
    if (f == nullptr) fail("cannot read the converted graph");
    std::uint64_t nodes = 0, edges = 0, lines = 0;
    char line[4096];
    std::string first, last;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        ++lines;
        if (lines == 1) first = line;
        last = line;
        if (std::strstr(line, "->") != nullptr)
            ++edges;
        else if (std::strstr(line, "[label=\"") != nullptr || std::strstr(line, "[style=filled,label=\"") != nullptr)
            ++nodes;
    }
    std::fclose(f);
    if (first != "digraph g {\n" || last != "}\n" || nodes != counts.states || edges != counts.transitions ||
        lines != counts.states + counts.transitions + 2)
        fail("the converted graph does not match the generated automaton");
    std::printf("verified: %llu nodes, %llu edges\n", static_cast<unsigned long long>(nodes),
                static_cast<unsigned long long>(edges));
}

// Whether two files hold the same bytes.
bool same_bytes(const std::string& a_path, const std::string& b_path) {
    std::FILE* a = std::fopen(a_path.c_str(), "rb");
    std::FILE* b = std::fopen(b_path.c_str(), "rb");
    if (a == nullptr || b == nullptr) fail("cannot read the converted graphs");
    static char a_block[1 << 16], b_block[1 << 16];
    bool same = true;
    for (;;) {
        std::size_t n = std::fread(a_block, 1, sizeof a_block, a);
        std::size_t m = std::fread(b_block, 1, sizeof b_block, b);
        if (n != m || std::memcmp(a_block, b_block, n) != 0) {
            same = false;
            break;
        }
        if (n == 0) break;
    }
    std::fclose(a);
    std::fclose(b);
    return same;
}

// The peak RSS (VmHWM) of `tool` itself, read just before it exits: the
// rusage figure would also count the parent's pages from before exec.
long peak_rss_kib(const char* tool, int in_fd, int out_fd) {
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in_fd, 0);
        dup2(out_fd, 1);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execl(tool, tool, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status;
    waitpid(pid, &status, 0);  // stopped at exec
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT);
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    long kib = -1;
    for (;;) {
        waitpid(pid, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status)) break;
        int signal = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
            char line[256];
            while (f != nullptr && std::fgets(line, sizeof line, f) != nullptr)
                if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atol(line + 6);
            if (f != nullptr) std::fclose(f);
        } else if (WIFSTOPPED(status)) {
            signal = WSTOPSIG(status);
        }
        ptrace(PTRACE_CONT, pid, nullptr, signal);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("aut2dot failed on the piped input");
    return kib;
}

// Peak RSS of aut2dot converting `states` generated states streamed
// through a pipe; `bytes` tells the input's size.
long peak_rss_through_pipe(const char* tool, std::uint64_t states, std::uint64_t& bytes) {
    int p[2];
    if (pipe(p) != 0) fail("pipe");
    pid_t writer = fork();
    if (writer == 0) {
        close(p[0]);
        std::FILE* out = fdopen(p[1], "w");
        generate_automaton(out, states);
        std::fclose(out);
        _exit(0);
    }
    close(p[1]);
    int null = open("/dev/null", O_WRONLY);
    long kib = peak_rss_kib(tool, p[0], null);
    close(null);
    close(p[0]);
    waitpid(writer, nullptr, 0);
    std::FILE* sink = std::fopen("/dev/null", "w");
    bytes = generate_automaton(sink, states).bytes;
    std::fclose(sink);
    if (kib < 0) fail("could not read aut2dot's peak RSS (is ptrace allowed?)");
    return kib;
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

// Streams `input` through aut2dot and through tr in pairs, after a warm-up
// of each, and prints the medians and the median pairwise ratio: the ratio
// of two runs side by side moves less with the machine's load than either
// time does.
double streaming(const char* title, const char* tool, const std::string& input, std::uint64_t bytes, int rounds,
                 double target) {
    const std::vector<const char*> tool_argv = {tool};
    const std::vector<const char*> tr_argv = {"tr", "-d", " "};
    run_on_file(tool_argv, input);
    run_on_file(tr_argv, input);
    std::vector<double> ours, theirs, ratios;
    for (int i = 0; i < rounds; ++i) {
        // Which of the two runs first alternates, so that neither always
        // runs just after the other.
        double a, b;
        if (i % 2 == 0) {
            a = run_on_file(tool_argv, input).wall;
            b = run_on_file(tr_argv, input).wall;
        } else {
            b = run_on_file(tr_argv, input).wall;
            a = run_on_file(tool_argv, input).wall;
        }
        ours.push_back(a);
        theirs.push_back(b);
        ratios.push_back(a / b);
    }
    double ratio = median(ratios);
    std::printf("\nstreaming the %s, %.1f MB, %d rounds (median wall time)\n", title, static_cast<double>(bytes) / 1e6,
                rounds);
    std::printf("  aut2dot     %8.1f ms  %7.1f MB/s\n", median(ours) * 1e3, static_cast<double>(bytes) / 1e6 / median(ours));
    std::printf("  tr -d ' '   %8.1f ms\n", median(theirs) * 1e3);
    std::printf("  ratio       %8.2f   (target <= %.2f: %s)\n", ratio, target, verdict(ratio <= target));
    return ratio;
}

// Instructions per input byte, from callgrind: the same for the same binary
// and input whatever else the machine is doing.
double instructions_per_byte(const char* tool, const std::string& input, std::uint64_t bytes) {
    std::string command = "valgrind --tool=callgrind --callgrind-out-file=/dev/null " + std::string(tool) + " < " +
                          input + " 2>&1 >/dev/null | sed -n 's/.*Collected : //p'";
    std::FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return -1;
    double instructions = -1;
    if (std::fscanf(p, "%lf", &instructions) != 1) instructions = -1;
    pclose(p);
    return instructions < 0 ? -1 : instructions / static_cast<double>(bytes);
}

std::string write_input(const std::string& path, bool mixed, std::uint64_t states, generated_counts& counts) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) fail("cannot write the generated input");
    counts = mixed ? generate_mixed_automaton(f, states) : generate_automaton(f, states);
    std::fclose(f);
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: aut2dot_bench <path to aut2dot> [path to the scalar-only aut2dot] [rounds]\n");
        return 2;
    }
    const char* tool = argv[1];
    const char* scalar_tool = argc > 2 ? argv[2] : nullptr;
    int rounds = argc > 3 ? std::atoi(argv[3]) : 21;  // bursts of load on a shared machine move a median of fewer
    setenv("LC_ALL", "C", 1);

    char dir[] = "/tmp/aut2dot-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr) fail("mkdtemp");
    const std::string d = dir;
    generated_counts counts, mixed_counts, mid_counts, mid_mixed_counts;
    std::string big = write_input(d + "/big.txt", false, 200000, counts);
    std::string mixed = write_input(d + "/mixed.txt", true, 250000, mixed_counts);
    std::string mid = write_input(d + "/mid.txt", false, 20000, mid_counts);
    std::string mid_mixed = write_input(d + "/mid-mixed.txt", true, 20000, mid_mixed_counts);
    std::string dot = d + "/out.dot";
    std::string small = d + "/example.txt";
    std::FILE* f = std::fopen(small.c_str(), "w");
    std::fputs("3 7\n0 1 -1 1 t -1\n1 0 0 -1 2 p0 -1\n2 0 1 -1 -1\n", f);
    std::fclose(f);
    std::printf("machine: %ld cores online\n", sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("inputs: %llu states, %llu transitions, %.1f MB (conjunctions); %llu states, %llu transitions, "
                "%.1f MB (mixed shape)\n",
                static_cast<unsigned long long>(counts.states), static_cast<unsigned long long>(counts.transitions),
                static_cast<double>(counts.bytes) / 1e6, static_cast<unsigned long long>(mixed_counts.states),
                static_cast<unsigned long long>(mixed_counts.transitions), static_cast<double>(mixed_counts.bytes) / 1e6);

    // A fast wrong answer cannot pass: each path's graph of each workload
    // is checked against what the generator wrote, and the two paths'
    // graphs against each other, byte for byte.
    const std::string scalar_dot = d + "/out-scalar.dot";
    for (const auto& [input, input_counts] : {std::pair{big, counts}, std::pair{mixed, mixed_counts}}) {
        if (run_on_file({tool}, input, dot.c_str()).status != 0) fail("aut2dot failed on the generated input");
        verify(dot, input_counts);
        if (scalar_tool == nullptr) continue;
        if (run_on_file({scalar_tool}, input, scalar_dot.c_str()).status != 0)
            fail("the scalar aut2dot failed on the generated input");
        verify(scalar_dot, input_counts);
        if (!same_bytes(dot, scalar_dot)) fail("the vector path and the scalar code write different graphs");
        std::printf("verified: both paths write the same %llu bytes\n",
                    static_cast<unsigned long long>(std::filesystem::file_size(dot)));
    }

    // 1. Streaming: each workload against tr.
    streaming("conjunctions", tool, big, counts.bytes, rounds, 0.45);
    streaming("mixed shape", tool, mixed, mixed_counts.bytes, rounds, 0.55);

    // 2. Start-up: CPU time per run on the worked example, in batches.
    const std::vector<const char*> tool_argv = {tool};
    const std::vector<const char*> tr_argv = {"tr", "-d", " "};
    constexpr int batch = 200;
    std::vector<double> ours, theirs, ratios;
    for (int i = 0; i < rounds; ++i) {
        double a = 0, b = 0;
        for (int j = 0; j < batch; ++j) a += run_on_file(tool_argv, small).cpu;
        for (int j = 0; j < batch; ++j) b += run_on_file(tr_argv, small).cpu;
        ours.push_back(a / batch);
        theirs.push_back(b / batch);
        ratios.push_back(b > 0 ? a / b : 1.0);
    }
    double start_ratio = median(ratios);
    std::printf("\nstart-up on the worked example, %d batches of %d runs (median CPU time per run)\n", rounds, batch);
    std::printf("  aut2dot     %8.3f ms\n", median(ours) * 1e3);
    std::printf("  tr -d ' '   %8.3f ms\n", median(theirs) * 1e3);
    std::printf("  ratio       %8.2f   (target <= 1.00: %s)\n", start_ratio, verdict(start_ratio <= 1.0));

    // 3. Memory: peak RSS streaming a small and a large input through a pipe.
    std::uint64_t small_bytes, large_bytes;
    long small_rss = peak_rss_through_pipe(tool, 5700, small_bytes);
    long large_rss = peak_rss_through_pipe(tool, 1020000, large_bytes);
    bool memory_met = large_rss - small_rss <= 256 && large_rss < 4096;
    std::printf("\npeak RSS through a pipe\n");
    std::printf("  %6.1f MB input  %6ld KiB\n", static_cast<double>(small_bytes) / 1e6, small_rss);
    std::printf("  %6.1f MB input  %6ld KiB   (target: within 256 KiB of the small input's, under 4096 KiB: %s)\n",
                static_cast<double>(large_bytes) / 1e6, large_rss, verdict(memory_met));

    // 4. Instructions per byte, both workloads, both paths.
    std::printf("\ninstructions per input byte (callgrind; %.1f MB conjunctions, %.1f MB mixed shape)\n",
                static_cast<double>(mid_counts.bytes) / 1e6, static_cast<double>(mid_mixed_counts.bytes) / 1e6);
    if (std::system("valgrind --version >/dev/null 2>&1") != 0) {
        std::printf("  valgrind is not installed: not measured\n");
    } else {
        for (const char* t : {tool, scalar_tool}) {
            if (t == nullptr) continue;
            std::printf("  %-8s    %6.2f conjunctions   %6.2f mixed shape\n", t == tool ? "aut2dot" : "scalar",
                        instructions_per_byte(t, mid, mid_counts.bytes),
                        instructions_per_byte(t, mid_mixed, mid_mixed_counts.bytes));
        }
    }

    for (const std::string& path : {big, mixed, mid, mid_mixed, dot, scalar_dot, small}) unlink(path.c_str());
    rmdir(dir);
    return 0;
}
