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
        "7 0 -1 3t 4 f -1", "7 0 -1 3 t5 f -1", "7 0 -1 3 & f t12 t -1", "7 0 -1 3 | t p1 5 f -1",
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

// The tables below put one byte or token at every position of the window
// the vector path loads at a record (its state number) or at a transition
// (its target), between records of the common shape, and compare the paths
// on the whole input read as one block.
void expect_paths_agree(const std::string& record) {
    static const std::string common = "0 0 1 -1 1 & p0 ! p1 2 t -1\n";
    std::string input = "3 0\n" + common + record + "\n" + common + std::string(64, ' ');
    aut2dot::set_vector_path(false);
    auto scalar = aut2dot::run_in_memory(input, 65536);
    aut2dot::set_vector_path(true);
    SCOPED_TRACE(escaped(record));
    expect_same(aut2dot::run_in_memory(input, 65536), scalar);
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Every byte value where a formula, a target or a tag may be: the bytes
// beside the class members in byte order ('h' and 'j' beside 'i', ':' beside
// '9', ...) are what a wrong entry in a class table would let in.
TEST(Vector, EveryByteInEveryClassedPlace) {
    if (const char* why = no_vector_path()) GTEST_SKIP() << why;
    const std::string contexts[][2] = {
        {"7 0 -1 3 ", " t -1"},                  // a formula's first byte
        {"7 0 -1 3 &t", " t -1"},                // inside, beside an operand
        {"7 0 -1 3 | p1", "t -1"},               // right after a proposition's digit
        {"7 0 -1 3 i" + blanks(70), " t t -1"},  // in a formula's second window
        {"7 0 -1 3", " t -1"},                   // right after a target's digit
        {"7 0 -1 ", "3 t -1"},                   // a target's first byte
        {"7 0 ", " -1 -1"},                      // a tag's first byte
        {"7 0 5", " -1 -1"},                     // right after a tag's digit
        {"7", " 0 -1 -1"},                       // right after the state number
    };
    for (const auto& c : contexts)
        for (int b = 0; b < 256; ++b) expect_paths_agree(c[0] + static_cast<char>(b) + c[1]);
}

// List ends other than "-1", the valid ones that only the scalar code reads
// ("- 1", "-+1", "-01") and "-1" itself, ending a tag list and a transition
// list at every position of their window, the last three bytes included.
TEST(Vector, ListEndsAtEveryWindowPosition) {
    if (const char* why = no_vector_path()) GTEST_SKIP() << why;
    const std::string ends[] = {"-1", "-0", "-2", "-11", "- 1", "-+1", "-01", "--1", "-1x", "-12"};
    for (const auto& end : ends) {
        for (std::size_t pad = 0; pad < 68; ++pad) {
            expect_paths_agree("7 0" + blanks(pad) + end + " 3 t -1");      // no tags
            expect_paths_agree("7 1 5" + blanks(pad + 1) + end + " 3 t -1");  // after a tag
            expect_paths_agree("7 0 -1" + blanks(pad) + end);                // no transitions
            expect_paths_agree("7 0 -1 3 t" + blanks(pad) + end);            // after a formula
            expect_paths_agree("7 0 -1 3 p12" + blanks(pad + 1) + end);      // after a number
        }
    }
}

// Numbers of ten digits and more: only the scalar code reads them. As a
// state number and a target, which start their window, and as a tag and a
// proposition number at every position, inside the window and across its
// end.
TEST(Vector, LongNumbersInsideAndAcrossTheWindow) {
    if (const char* why = no_vector_path()) GTEST_SKIP() << why;
    std::vector<std::string> numbers = {"1000000000", "4294967295", "4294967296", "9999999999"};
    for (std::size_t digits : {11u, 19u, 20u, 63u, 64u, 65u}) {
        numbers.push_back("1" + std::string(digits - 1, '0'));
        numbers.push_back(std::string(digits - 1, '0') + "7");
    }
    for (const auto& n : numbers) {
        expect_paths_agree(n + " 0 -1 -1");
        expect_paths_agree(n + " 1 5 -1 3 t -1");
        expect_paths_agree("7 0 -1 " + n + " t -1");
        expect_paths_agree("7 0 -1 3 t " + n + " f -1");
        for (std::size_t pad = 0; pad < 66; ++pad) {
            expect_paths_agree("7 0" + blanks(pad + 1) + n + " -1 -1");
            expect_paths_agree("7 0 5" + blanks(pad + 1) + n + " 6 -1 -1");
            expect_paths_agree("7 0 -1 3 & t" + blanks(pad) + "p" + n + " t -1");
        }
    }
}

// Tag lists whose "-1" lands on every byte of the window, with tags of one
// to nine digits across the 16- and 32-byte halves that pack them.
TEST(Vector, TagListsEndingAtEveryByte) {
    if (const char* why = no_vector_path()) GTEST_SKIP() << why;
    for (const std::string state : {"7", "123456789"}) {
        for (std::size_t longest : {1u, 3u, 9u}) {
            for (std::size_t end = state.size() + 3; end < 68; ++end) {
                // The tags fill the bytes between the flag's blank and "-1".
                std::string record = state + " 1 ";
                for (std::size_t length = 1; record.size() < end;) {
                    std::size_t room = end - record.size();
                    if (room == 1) {
                        record += '\t';
                        break;
                    }
                    std::size_t digits = std::min(length, room - 1);
                    for (std::size_t d = 0; d < digits; ++d) record += static_cast<char>('1' + (record.size() + d) % 9);
                    record += ' ';
                    length = length % longest + 1;
                }
                expect_paths_agree(record + "-1 3 t -1");
            }
        }
    }
}

// Chains of binary operators without blanks whose operands pending reach 63,
// 64 and 65 within one window (the count the window's running sums can
// hold), at every position, and the next token right after the chain, with
// no blank that a window could end on.
TEST(Vector, PendingOperandsAtTheWindowsCount) {
    if (const char* why = no_vector_path()) GTEST_SKIP() << why;
    for (std::size_t depth : {61u, 62u, 63u, 64u, 65u}) {
        const std::string chains[] = {std::string(depth, '&') + std::string(depth + 1, 't'),
                                      std::string(depth, '|') + std::string(depth, 'f') + "p1",
                                      std::string(depth, 'e') + "!" + std::string(depth + 1, 't')};
        for (const auto& chain : chains)
            for (const std::string after : {" -1", "-1", "4t -1"})
                for (std::size_t pad = 0; pad < 66; ++pad) expect_paths_agree("7 0 -1 3" + blanks(pad) + chain + after);
    }
}

// Blank runs ending at the last bytes of a window: before a state's flag,
// before its tags and before a proposition's sign or digits. The bounds
// checked here keep shifts below 64, which the sanitizer build checks.
TEST(Vector, BlankRunsEndingAtTheWindowsEnd) {
    if (const char* why = no_vector_path()) GTEST_SKIP() << why;
    for (std::size_t run = 52; run < 68; ++run) {
        for (const std::string blank : {" ", "\t", "\r\n"}) {
            std::string b;
            while (b.size() < run) b += blank;
            b.resize(run);
            expect_paths_agree("7" + b + "0 -1 -1");
            expect_paths_agree("7" + b + "1 5 -1 -1");
            expect_paths_agree("7 0" + b + "5 -1 -1");
            expect_paths_agree("7 0 -1 3 & p" + b + "1 t -1");
            expect_paths_agree("7 0 -1 3 & p" + b + "-1 t -1");
            expect_paths_agree("7 0 -1 3 & p" + b + "+1 t -1");
            expect_paths_agree("7 0 -1 3" + b + "t -1");
        }
    }
}

}  // namespace
