// Which path a processor gets: the decision from cpuid's and xgetbv's
// answers, for processors this one is not, and the path this process chose,
// against what the processor it runs on has. Under qemu-user the
// processor-model tests (processor_model.cmake) name the expected path in
// AUT2DOT_EXPECTED_PATH; natively, Linux's /proc/cpuinfo tells.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "processor.h"
#include "vector.h"

namespace {

using namespace aut2dot::cpu_bit;
constexpr std::uint64_t x87 = 1;
// A processor with everything the vector path needs, and an operating
// system saving the x87, SSE and AVX registers.
constexpr aut2dot::cpu_answers everything{osxsave | avx | popcnt, avx2 | bmi | bmi2, lzcnt, x87 | xcr0_sse | xcr0_avx};

TEST(Processor, NeedsEveryInstructionAndTheSavedState) {
    struct row {
        const char* processor;
        aut2dot::cpu_answers cpu;
        bool usable;
    };
    const row rows[] = {
        {"everything", everything, true},
        {"everything, and more", {~0u, ~0u, ~0u, ~std::uint64_t{0}}, true},
        {"no OSXSAVE", {avx | popcnt, everything.leaf7_ebx, lzcnt, everything.xcr0}, false},
        {"no AVX", {osxsave | popcnt, everything.leaf7_ebx, lzcnt, everything.xcr0}, false},
        {"no POPCNT", {osxsave | avx, everything.leaf7_ebx, lzcnt, everything.xcr0}, false},
        {"no AVX2", {everything.leaf1_ecx, bmi | bmi2, lzcnt, everything.xcr0}, false},
        {"no BMI1", {everything.leaf1_ecx, avx2 | bmi2, lzcnt, everything.xcr0}, false},
        {"no BMI2", {everything.leaf1_ecx, avx2 | bmi, lzcnt, everything.xcr0}, false},
        {"no LZCNT", {everything.leaf1_ecx, everything.leaf7_ebx, 0, everything.xcr0}, false},
        {"no leaf 7", {everything.leaf1_ecx, 0, lzcnt, everything.xcr0}, false},
        {"AVX state not saved", {everything.leaf1_ecx, everything.leaf7_ebx, lzcnt, x87 | xcr0_sse}, false},
        {"SSE state not saved", {everything.leaf1_ecx, everything.leaf7_ebx, lzcnt, x87 | xcr0_avx}, false},
        {"nothing", {}, false},
    };
    for (const auto& r : rows) EXPECT_EQ(aut2dot::vector_instructions_usable(r.cpu), r.usable) << r.processor;
}

// "vector" or "scalar": from the environment, else from /proc/cpuinfo's
// flags (the kernel leaves out avx and avx2 when it does not save their
// state); empty when neither tells.
std::string expected_path() {
#if !defined(__x86_64__) || defined(AUT2DOT_NO_VECTOR)
    return "scalar";
#else
    if (const char* named = std::getenv("AUT2DOT_EXPECTED_PATH")) return named;
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) != 0) continue;
        std::istringstream words(line.substr(line.find(':') + 1));
        bool found[5] = {};
        const char* needed[5] = {"avx2", "bmi1", "bmi2", "abm", "popcnt"};
        for (std::string w; words >> w;)
            for (int i = 0; i < 5; ++i) found[i] = found[i] || w == needed[i];
        for (bool f : found)
            if (!f) return "scalar";
        return "vector";
    }
    return "";
#endif
}

// The first question in this process, so that the answer is the one asked
// of the processor and kept, as the tool gets it.
TEST(Processor, GetsThePathItsInstructionsAllow) {
    std::string expected = expected_path();
    if (expected.empty()) GTEST_SKIP() << "no /proc/cpuinfo, and AUT2DOT_EXPECTED_PATH not set";
    ASSERT_TRUE(expected == "vector" || expected == "scalar") << expected;
    bool vector = expected == "vector";
    EXPECT_EQ(aut2dot::vector_path(), vector);
    EXPECT_EQ(aut2dot::vector_path(), vector) << "the kept answer";
    aut2dot::set_vector_path(false);
    EXPECT_FALSE(aut2dot::vector_path());
    aut2dot::set_vector_path(true);
    EXPECT_EQ(aut2dot::vector_path(), vector) << "switched back on";
}

}  // namespace
