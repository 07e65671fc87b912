// What the vector path asks of the processor and the operating system, and
// the decision made from the answers: cpuid's feature bits and XCR0's
// saved-state bits by name, so that the decision and its tests say which
// bit they mean.
#pragma once

#include <cstdint>

namespace aut2dot {

// What cpuid and xgetbv answer about the processor and the operating
// system, as the vector path asks on first use: each field 0 where the
// processor has no such leaf, and xcr0 0 unless leaf 1 allows xgetbv.
struct cpu_answers {
    std::uint32_t leaf1_ecx = 0;
    std::uint32_t leaf7_ebx = 0;      // leaf 7, subleaf 0
    std::uint32_t extended1_ecx = 0;  // leaf 0x80000001
    std::uint64_t xcr0 = 0;
};

// The bits the decision reads, as <cpuid.h> names them (bit_POPCNT, ...;
// processor.cpp checks them against it where it is there), and XCR0's.
namespace cpu_bit {
// Leaf 1, ecx.
inline constexpr std::uint32_t popcnt = 1u << 23, osxsave = 1u << 27, avx = 1u << 28;
// Leaf 7, subleaf 0, ebx.
inline constexpr std::uint32_t bmi = 1u << 3, avx2 = 1u << 5, bmi2 = 1u << 8;
// Leaf 0x80000001, ecx (ABM, which LZCNT comes with).
inline constexpr std::uint32_t lzcnt = 1u << 5;
// XCR0: the SSE and the AVX registers saved by the operating system.
inline constexpr std::uint64_t xcr0_sse = 1u << 1, xcr0_avx = 1u << 2;
}  // namespace cpu_bit

// Whether a processor answering so can run the vector path: the decision
// alone, so that tests can put processors to it that they do not run on.
bool vector_instructions_usable(const cpu_answers& cpu);

// What this processor answers (x86-64 only).
cpu_answers ask_processor();

}  // namespace aut2dot
