// Writes the benchmark's automaton to standard output, for profiling, soak
// runs and the viewer's benchmark:
//   aut2dot_generate [--mixed | --per-state D] <states> [seed]
// (--mixed: the second workload, of a mixed shape; --per-state: exactly D
// transitions per state). Prints the counts of states, transitions and
// bytes on standard error.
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
    std::uint64_t per_state = 0;
    if (!mixed && argc > 2 && std::strcmp(argv[1], "--per-state") == 0) {
        per_state = std::strtoull(argv[2], nullptr, 10);
        argc -= 2;
        argv += 2;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: aut2dot_generate [--mixed | --per-state D] <states> [seed]\n");
        return 2;
    }
    std::uint64_t states = std::strtoull(argv[1], nullptr, 10);
    std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 42;
    generated_counts c = mixed ? generate_mixed_automaton(stdout, states, seed)
                               : generate_automaton(stdout, states, seed, per_state);
    if (std::fflush(stdout) != 0) return 1;
    std::fprintf(stderr, "%llu states, %llu transitions, %llu bytes\n", static_cast<unsigned long long>(c.states),
                 static_cast<unsigned long long>(c.transitions), static_cast<unsigned long long>(c.bytes));
    return 0;
}
