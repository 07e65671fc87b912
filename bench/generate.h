// Large, realistic automata from a fixed seed: the benchmark's inputs, also
// used by the tests that compare the vector path with the scalar one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct generated_counts {
    std::uint64_t states = 0;
    std::uint64_t transitions = 0;
    std::uint64_t bytes = 0;
};

// xorshift64*: the same seed gives the same numbers on every platform.
class seeded_random {
public:
    explicit seeded_random(std::uint64_t seed) : x_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t next() {
        x_ ^= x_ >> 12;
        x_ ^= x_ << 25;
        x_ ^= x_ >> 27;
        return x_ * 0x2545F4914F6CDD1Dull;
    }
    std::uint64_t below(std::uint64_t n) { return next() % n; }

private:
    std::uint64_t x_;
};

// Hands the text collected in `buf` to `emit` once it holds at least
// `at_least` bytes, and counts them.
template <typename Emit>
void send(std::string& buf, generated_counts& counts, Emit& emit, std::size_t at_least) {
    if (buf.size() < at_least || buf.empty()) return;
    counts.bytes += buf.size();
    emit(buf);
    buf.clear();
}

// The benchmark's automaton: `states` states with 0 or 1 tags each, 1 to 7
// transitions per state (exactly `per_state` when that is not 0, as random
// automaton generators write them), each to a random target and labelled
// with a conjunction of six literals over p0..p5 in prefix form. `emit`
// receives the text in pieces.
template <typename Emit>
generated_counts generate_conjunctions(Emit&& emit, std::uint64_t states, std::uint64_t seed = 42,
                                       std::uint64_t per_state = 0) {
    generated_counts counts;
    seeded_random random(seed);
    std::string buf = std::to_string(states) + " 1\n";
    for (std::uint64_t s = 0; s < states; ++s) {
        buf += std::to_string(s);
        buf += s == 0 ? " 1" : " 0";
        if (random.next() % 2) buf += " 0";
        buf += " -1\n";
        std::uint64_t n = 1 + random.next() % 7;
        if (per_state != 0) n = per_state;
        for (std::uint64_t t = 0; t < n; ++t) {
            buf += std::to_string(random.next() % states);
            buf += " & & & & &";
            std::uint64_t signs = random.next();
            for (int p = 0; p < 6; ++p) {
                buf += (signs >> p) & 1 ? " ! p" : " p";
                buf += static_cast<char>('0' + p);
            }
            buf += '\n';
        }
        counts.transitions += n;
        buf += "-1\n";
        send(buf, counts, emit, 60000);
    }
    send(buf, counts, emit, 0);
    counts.states = states;
    return counts;
}

namespace generate_detail {

// Whitespace between tokens: mostly one space, sometimes a tab, a line
// break (LF or CR LF) or a run of blanks.
inline void blank(std::string& buf, seeded_random& random) {
    switch (random.below(16)) {
    case 0: buf += '\t'; break;
    case 1: buf += "\r\n"; break;
    case 2: buf += '\n'; break;
    case 3: buf += "  \t "; break;
    default: buf += ' ';
    }
}

// A proposition: p and a number over 0..2147483647, now and then written
// with leading zeros or a sign, or after a blank.
inline void proposition(std::string& buf, seeded_random& random) {
    std::uint64_t v = random.below(4) == 0 ? random.below(10) : random.below(2147483648ull);
    buf += 'p';
    switch (random.below(64)) {
    case 0: buf += "00"; break;
    case 1: buf += '+'; break;
    case 2: buf += ' '; break;
    case 3: if (v != 0) buf += '-'; break;
    default: break;
    }
    buf += std::to_string(v);
}

// A random formula tree of about `size` operands; now and then a long chain
// of first operands (& & & ... with the operands after).
inline void formula(std::string& buf, seeded_random& random, unsigned size) {
    if (size <= 1) {
        switch (random.below(8)) {
        case 0: buf += 't'; break;
        case 1: buf += 'f'; break;
        default: proposition(buf, random);
        }
        return;
    }
    switch (random.below(6)) {
    case 0:
        buf += '!';
        blank(buf, random);
        formula(buf, random, size - 1);
        return;
    default: {
        buf += "&|ie"[random.below(4)];
        blank(buf, random);
        unsigned left = 1 + static_cast<unsigned>(random.below(size - 1));
        formula(buf, random, left);
        blank(buf, random);
        formula(buf, random, size - left);
    }
    }
}

}  // namespace generate_detail

// A second workload of a mixed shape: random formula trees over
// p0..p2147483647, tabs, CR LF and runs of blanks, 0 to 5 tags per state, a
// few non-canonical numbers (leading zeros, signs on proposition numbers)
// and some long chains of first operands.
template <typename Emit>
generated_counts generate_mixed(Emit&& emit, std::uint64_t states, std::uint64_t seed = 42) {
    using namespace generate_detail;
    generated_counts counts;
    seeded_random random(seed);
    std::string buf = std::to_string(states) + " 0\n";
    for (std::uint64_t s = 0; s < states; ++s) {
        buf += std::to_string(s);
        blank(buf, random);
        buf += s == 0 ? '1' : '0';
        for (std::uint64_t t = random.below(6); t != 0; --t) {
            blank(buf, random);
            buf += std::to_string(random.below(8));
        }
        blank(buf, random);
        buf += "-1";
        std::uint64_t n = random.below(6);
        for (std::uint64_t t = 0; t < n; ++t) {
            blank(buf, random);
            buf += std::to_string(random.below(states));
            blank(buf, random);
            if (random.below(50) == 0) {
                unsigned depth = 20 + static_cast<unsigned>(random.below(100));
                for (unsigned d = 0; d < depth; ++d) buf += "& ";
                for (unsigned d = 0; d <= depth; ++d) buf += d % 2 ? "t " : "p1 ";
                buf.pop_back();
            } else {
                formula(buf, random, 1 + static_cast<unsigned>(random.below(6)));
            }
        }
        counts.transitions += n;
        blank(buf, random);
        buf += "-1\n";
        send(buf, counts, emit, 60000);
    }
    send(buf, counts, emit, 0);
    counts.states = states;
    return counts;
}

// The benchmark's automaton, written to a file.
inline generated_counts generate_automaton(std::FILE* out, std::uint64_t states, std::uint64_t seed = 42,
                                           std::uint64_t per_state = 0) {
    return generate_conjunctions([out](const std::string& s) { std::fwrite(s.data(), 1, s.size(), out); }, states, seed,
                                 per_state);
}

// The mixed workload, written to a file.
inline generated_counts generate_mixed_automaton(std::FILE* out, std::uint64_t states, std::uint64_t seed = 42) {
    return generate_mixed([out](const std::string& s) { std::fwrite(s.data(), 1, s.size(), out); }, states, seed);
}
