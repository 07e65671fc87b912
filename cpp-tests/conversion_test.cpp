// The conversion table, in-process, at block sizes that put every token of
// every case across a block boundary.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cases.h"
#include "memory_io.h"
#include "vector.h"
#include "vector_available.h"

namespace {

// Each case through `path` ("scalar" or "vector"), at every block size.
void every_case_at_every_block_size(const char* path) {
    for (const auto& c : conversion_cases()) {
        ASSERT_TRUE(c.input.ends_with(c.rest)) << c.name << ": the rest is not the input's end";
        std::uint64_t stop = stop_offset(c);
        for (std::size_t block : {1u, 2u, 3u, 7u, 64u, 65536u}) {
            for (std::size_t out_block : {64u, 4096u}) {
                SCOPED_TRACE(std::string(c.name) + ", input " + escaped(c.input) + ", block " + std::to_string(block) +
                             ", output block " + std::to_string(out_block) + ", " + path + " path");
                auto r = aut2dot::run_in_memory(c.input, block, out_block);
                EXPECT_EQ(r.out, c.out);
                EXPECT_EQ(r.err, c.err);
                EXPECT_EQ(r.status, c.status);
                EXPECT_EQ(r.stop, stop);
            }
        }
    }
}

TEST(Conversion, EveryCaseAtEveryBlockSize) {
    aut2dot::set_vector_path(false);
    every_case_at_every_block_size("scalar");
    aut2dot::set_vector_path(true);
}

// The same with the vector path in front of the scalar code.
TEST(Conversion, EveryCaseThroughTheVectorPath) {
    if (const char* why = no_vector_path()) GTEST_SKIP() << why;
    every_case_at_every_block_size("vector");
}

// Far deeper than any stack would allow a recursive reader.
TEST(Conversion, DeepNestingOfFirstOperands) {
    constexpr std::size_t depth = 2'000'000;
    std::string formula(depth, '&');
    std::string operands;
    for (std::size_t i = 0; i <= depth; ++i) operands += "t ";
    auto r = aut2dot::run_in_memory("1 0 0 0 -1 1 " + formula + " " + operands + "-1", 65536);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "digraph g {\n0[label=\"0\"];\n0->1[label=\"" + formula + std::string(depth + 1, 't') +
                         "\"];\n}\n");
}

TEST(Conversion, LongTokensAcrossManyBlocks) {
    // A number of 100000 leading zeros and a list of 10000 tags, read 3 bytes at a time.
    std::string zeros(100000, '0');
    std::string input = "1 0 " + zeros + "42 " + zeros + "1 ";
    std::string labels;
    for (int i = 0; i < 10000; ++i) {
        input += std::to_string(i) + " ";
        labels += (i == 0 ? "\\n" : ",") + std::to_string(i);
    }
    input += "-" + zeros + "1 -1";
    auto r = aut2dot::run_in_memory(input, 3, 64);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "digraph g {\n42[style=filled,label=\"42" + labels + "\"];\n}\n");
}

}  // namespace
