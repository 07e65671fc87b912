// The vector fast path against the scalar code: large generated inputs,
// well formed and with errors, read in seeded random short blocks so that
// the hand-over lands mid-number, mid-formula and mid-list at block ends.
// The scalar path, reading whole blocks, is the oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "automaton.h"
#include "cases.h"
#include "generate.h"
#include "memory_io.h"
#include "vector.h"
#include "vector_available.h"

namespace {

struct random_blocks {
    std::string_view rest;
    seeded_random random;
    std::size_t most;
};

// read_fn handing out 1 to `most` bytes at a time.
long read_random(void* ctx, void* buf, std::size_t n) {
    auto& s = *static_cast<random_blocks*>(ctx);
    return aut2dot::read_memory(&s.rest, buf, std::min(n, 1 + static_cast<std::size_t>(s.random.below(s.most))));
}

aut2dot::memory_run convert_in_random_blocks(std::string_view input, std::uint64_t seed, std::size_t most,
                                             std::size_t out_block) {
    random_blocks source{input, seeded_random(seed), most};
    return aut2dot::run_reading(read_random, &source, 4096, out_block);
}

std::string mixed(std::uint64_t states, std::uint64_t seed) {
    std::string s;
    generate_mixed([&s](const std::string& piece) { s += piece; }, states, seed);
    return s;
}

std::string conjunctions(std::uint64_t states, std::uint64_t seed) {
    std::string s;
    generate_conjunctions([&s](const std::string& piece) { s += piece; }, states, seed);
    return s;
}

// A few random edits: bytes of the format and a few outside it, put in,
// taken out or written over, so that errors land anywhere.
std::string mutated(std::string s, seeded_random& random) {
    static constexpr std::string_view bytes("  \t\n\r-+-0123456789pppt&!|ief1x\"\0\xe9", 34);
    for (std::uint64_t edits = 1 + random.below(3); edits != 0; --edits) {
        auto at = static_cast<std::size_t>(random.below(s.size()));
        char b = bytes[static_cast<std::size_t>(random.below(bytes.size()))];
        switch (random.below(3)) {
        case 0: s[at] = b; break;
        case 1: s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), b); break;
        default: s.erase(at, 1);
        }
    }
    return s;
}

void expect_same(const aut2dot::memory_run& vector, const aut2dot::memory_run& scalar) {
    EXPECT_TRUE(vector.out == scalar.out) << "outputs differ from byte "
                                          << std::mismatch(vector.out.begin(), vector.out.end(), scalar.out.begin(),
                                                           scalar.out.end()).first - vector.out.begin();
    EXPECT_EQ(vector.err, scalar.err);
    EXPECT_EQ(vector.status, scalar.status);
    EXPECT_EQ(vector.stop, scalar.stop);
}

TEST(Vector, MatchesTheScalarCodeOnGeneratedInputs) {
    if (const char* why = no_vector_path()) GTEST_SKIP() << why;
    seeded_random edits(7);
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        const std::string inputs[] = {mixed(300, seed), conjunctions(300, seed), mutated(mixed(300, seed), edits),
                                      mutated(conjunctions(300, seed), edits)};
        for (const auto& input : inputs) {
            aut2dot::set_vector_path(false);
            auto scalar = aut2dot::run_in_memory(input, 65536);
            aut2dot::set_vector_path(true);
            for (std::size_t most : {std::size_t{300}, std::size_t{5000}}) {
                for (std::size_t out_block : {std::size_t{512}, std::size_t{4096}}) {
                    SCOPED_TRACE("seed " + std::to_string(seed) + ", reads of 1 to " + std::to_string(most) +
                                 " bytes, output block " + std::to_string(out_block) + ", input " +
                                 escaped(input.substr(0, 200)));
                    expect_same(convert_in_random_blocks(input, seed, most, out_block), scalar);
                }
            }
        }
    }
}

// Long chains of first operands take the formula across several windows,
// with the count of pending operands carried from one to the next and
// handed to the scalar code at a block end: every alignment of the chain.
TEST(Vector, FormulasAcrossWindows) {
    if (const char* why = no_vector_path()) GTEST_SKIP() << why;
    for (std::size_t depth : {30u, 63u, 64u, 65u, 200u}) {
        std::string formula(depth * 2, ' ');
        for (std::size_t d = 0; d < depth; ++d) formula[2 * d] = '&';
        for (std::size_t d = 0; d <= depth; ++d) formula += d % 2 ? "t " : "p1 ";
        for (std::size_t pad = 0; pad < 70; ++pad) {
            std::string input = "2 0 0 0 -1 5 " + std::string(pad, ' ') + formula + "-1 1 0 -1 -1\n";
            aut2dot::set_vector_path(false);
            auto scalar = aut2dot::run_in_memory(input, 65536);
            ASSERT_EQ(scalar.status, 0);
            aut2dot::set_vector_path(true);
            SCOPED_TRACE("depth " + std::to_string(depth) + ", " + std::to_string(pad) + " blanks before");
            expect_same(aut2dot::run_in_memory(input, 65536), scalar);
            expect_same(convert_in_random_blocks(input, pad, 100, 4096), scalar);
        }
    }
    // A chain cut short by a byte outside the syntax, which some depth puts
    // at the first byte of a window.
    for (std::size_t depth = 20; depth < 140; ++depth) {
        std::string formula;
        for (std::size_t d = 0; d < depth; ++d) formula += "& ";
        std::string input = "1 0 0 0 -1 5 " + formula + "x ! ! ! ! ! ! ! ! t\n" + std::string(64, ' ');
        aut2dot::set_vector_path(false);
        auto scalar = aut2dot::run_in_memory(input, 65536);
        ASSERT_EQ(scalar.err, "unknown character 0x78\nerror in automaton\n");
        aut2dot::set_vector_path(true);
        SCOPED_TRACE("depth " + std::to_string(depth) + ", then x");
        expect_same(aut2dot::run_in_memory(input, 65536), scalar);
    }
}

// Records of every shape the vector path must leave to the scalar code, or
// take exactly as the scalar code does, each at every alignment in its
// window, between records of the common shape.
TEST(Vector, UnusualRecordsAtEveryAlignment) {
    if (const char* why = no_vector_path()) GTEST_SKIP() << why;
    const std::string records[] = {
        // Proposition numbers at and beyond the edges.
        "7 0 -1 3 p2147483647 -1", "7 0 -1 3 p2147483648 -1", "7 0 -1 3 p9999999999 -1",
        "7 0 -1 3 p10000000000 -1", "7 0 -1 3 p1000000000 -1", "7 0 -1 3 & p01 p0 -1", "7 0 -1 3 p00 -1",
        "7 0 -1 3 p 1 -1", "7 0 -1 3 p+1 -1", "7 0 -1 3 p-1 -1", "7 0 -1 3 p\v1 -1", "7 0 -1 3 p12t -1",
        // Numbers the vector path rewrites as the scalar code does, and
        // those it must leave alone: signs, zeros, blanks, range edges,
        // first and last operands.
        "7 0 -1 3 p-0 -1", "7 0 -1 3 p+00 -1", "7 0 -1 3 p-2147483648 -1", "7 0 -1 3 p-2147483649 -1",
        "7 0 -1 3 p+2147483647 -1", "7 0 -1 3 p+2147483648 -1", "7 0 -1 3 p000000000002147483647 -1",
        "7 0 -1 3 p-000000000002147483649 -1", "7 0 -1 3 p -5 -1", "7 0 -1 3 p - 5 -1", "7 0 -1 3 p+-5 -1",
        "7 0 -1 3 p+ -1", "7 0 -1 3 p \r\n 07 -1", "7 0 -1 3 | p 01 & p+2 p-03 4 p00 -1",
        "7 0 -1 3 & p-1 p -1", "7 0 -1 3 & p 1 2 -1", "7 0 -1 3 & p+1x t -1",
        // Blanks, bytes outside the syntax, formulas cut short.
        "7 0 -1 3 &\vp1\ft -1", "7 0 -1 3 & p1 \xe9 -1", "7 0 -1 3 ! \" -1", "7 0 -1 3 & p0 -1",
        "7 0 -1 3 & t", "7 0 -1 3 | t\0 t -1", "7 0 -1 3 i t e f t 4 e t f -1",
        // Targets.
        "7 0 -1 0123 t -1", "7 0 -1 1234567890 t -1", "7 0 -1 4294967296 t -1", "7 0 -1 +3 t -1",
        "7 0 -1 3t 4 f -1",
        // Tags.
        "7 0 00 -1 -1", "7 0 0123 -1 -1", "7 0 1234567890 -1 -1", "7 0 99999999999 -1 -1", "7 0 5-1 -1",
        "7 0 5 -12 -1", "7 0 5 - 1 -1", "7 0 5 -01 -1", "7 0 5 -1x -1", "7 0 -10 t -1", "7 0 0 10 -1 -1",
        "7 1 1 \t 22\r\n 333  -1 -1", "7 0 1 05 -1 -1", "7 0 12a -1 -1", "7 0 1 x -1 -1", "7 0 1 2-1 -1",
        "7 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 -1 -1",
        // State numbers and flags; runs of digits filling a window.
        std::string(70, '7') + " 0 -1 -1", "7 0 -1 " + std::string(70, '3') + " t -1", "00 0 -1 -1", "1234567890 1 -1 -1", "+5 0 -1 -1", "5 01 -1 -1", "5 1-1 -1", "5 10 -1 -1",
        "5\v1\v-1\v-1", "-5 1 -1 -1",
        // List ends.
        "7 0 -1 3 t -12", "7 0 -1 3 t -1x", "7 0 -1 3 t -1\v", "7 0 -1 3 t --1",
    };
    const std::string common = "0 0 1 -1 1 & p0 ! p1 2 t -1\n";
    for (const auto& record : records) {
        for (std::size_t pad = 0; pad < 64; ++pad) {
            std::string input = "3 0\n" + common + std::string(pad, ' ') + record + "\n" + common + std::string(64, ' ');
            aut2dot::set_vector_path(false);
            auto scalar = aut2dot::run_in_memory(input, 65536);
            aut2dot::set_vector_path(true);
            SCOPED_TRACE(escaped(record) + " after " + std::to_string(pad) + " blanks");
            expect_same(aut2dot::run_in_memory(input, 65536), scalar);
        }
    }
}

// Called directly, the vector path converts whole records of the common
// shape, and those whose proposition numbers it rewrites itself, exactly as
// the scalar code writes them, and stops before the first record it cannot
// finish.
TEST(Vector, ConvertsWholeRecordsDirectly) {
    if (const char* why = no_vector_path()) GTEST_SKIP() << why;
    std::string common = conjunctions(50, 3);
    const std::string inputs[] = {
        common,
        "4 0\n0 0 -1 3 | p+1 & p 02 p-0 -1\n1 1 2 -1 0 ! p\t-000000012 1 p-2147483648 -1\n"
        "2 0 -1 2 & p00 p+2147483647 -1\n3 0 4 \t 56\r\n 0 123456789  -1 -1\n",
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(escaped(input.substr(0, 200)));
        std::string body = input.substr(input.find('\n') + 1);
        auto records = static_cast<std::uint32_t>(std::stoul(input));
        // Then a record the vector path leaves alone (a flag of 2), and room
        // for the windows of the last transitions.
        std::string text = body + "0 2 -1 -1\n" + std::string(100, ' ');
        std::vector<unsigned char> block(text.size() + aut2dot::Reader::padding);
        std::memcpy(block.data(), text.data(), text.size());
        std::vector<char> out(1 << 20);
        auto v = aut2dot::copy_states_vector(block.data(), block.data() + text.size(), out.data(),
                                             out.data() + out.size(), records + 1);
        EXPECT_EQ(v.states, records);
        EXPECT_EQ(v.p, block.data() + body.size());
        aut2dot::set_vector_path(false);
        std::string scalar = aut2dot::run_in_memory(input, 65536).out;
        aut2dot::set_vector_path(true);
        EXPECT_TRUE(std::string(out.data(), v.o) == scalar.substr(12, scalar.size() - 14));
    }
}

}  // namespace
