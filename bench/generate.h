// A large, realistic automaton from a fixed seed: the benchmark's input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct generated_counts {
    std::uint64_t states = 0;
    std::uint64_t transitions = 0;
    std::uint64_t bytes = 0;
};

// Writes an automaton of `states` states to `out`: 0 or 1 tags each, 1 to 7
// transitions per state, each labelled with a conjunction of six literals
// over p0..p5 in prefix form. The same arguments give the same bytes.
inline generated_counts generate_automaton(std::FILE* out, std::uint64_t states, std::uint64_t seed = 42) {
    generated_counts counts;
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    auto next = [&x] {  // xorshift64*
        x ^= x >> 12;
        x ^= x << 25;
        x ^= x >> 27;
        return x * 0x2545F4914F6CDD1Dull;
    };
    std::string buf;
    auto emit = [&] {
        counts.bytes += buf.size();
        std::fwrite(buf.data(), 1, buf.size(), out);
        buf.clear();
    };
    buf = std::to_string(states) + " 1\n";
    for (std::uint64_t s = 0; s < states; ++s) {
        buf += std::to_string(s);
        buf += s == 0 ? " 1" : " 0";
        if (next() % 2) buf += " 0";
        buf += " -1\n";
        std::uint64_t n = 1 + next() % 7;
        for (std::uint64_t t = 0; t < n; ++t) {
            buf += std::to_string(next() % states);
            buf += " & & & & &";
            std::uint64_t signs = next();
            for (int p = 0; p < 6; ++p) {
                buf += (signs >> p) & 1 ? " ! p" : " p";
                buf += static_cast<char>('0' + p);
            }
            buf += '\n';
        }
        counts.transitions += n;
        buf += "-1\n";
        if (buf.size() > 60000) emit();
    }
    emit();
    counts.states = states;
    return counts;
}
