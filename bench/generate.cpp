// Writes the benchmark's automaton to standard output, for profiling and
// soak runs:  aut2dot_generate [--mixed] <states> [seed]
// (--mixed: the second workload, of a mixed shape). Prints the counts of
// states, transitions and bytes on standard error.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "generate.h"

int main(int argc, char** argv) {
    bool mixed = argc > 1 && std::strcmp(argv[1], "--mixed") == 0;
    if (mixed) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: aut2dot_generate [--mixed] <states> [seed]\n");
        return 2;
    }
    std::uint64_t states = std::strtoull(argv[1], nullptr, 10);
    std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 42;
    generated_counts c = mixed ? generate_mixed_automaton(stdout, states, seed) : generate_automaton(stdout, states, seed);
    if (std::fflush(stdout) != 0) return 1;
    std::fprintf(stderr, "%llu states, %llu transitions, %llu bytes\n", static_cast<unsigned long long>(c.states),
                 static_cast<unsigned long long>(c.transitions), static_cast<unsigned long long>(c.bytes));
    return 0;
}
