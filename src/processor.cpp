#include "processor.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace aut2dot {

#if defined(__x86_64__)
static_assert(cpu_bit::popcnt == bit_POPCNT && cpu_bit::osxsave == bit_OSXSAVE && cpu_bit::avx == bit_AVX);
static_assert(cpu_bit::bmi == bit_BMI && cpu_bit::avx2 == bit_AVX2 && cpu_bit::bmi2 == bit_BMI2);
static_assert(cpu_bit::lzcnt == bit_LZCNT);
#endif

// AVX2 and the bit instructions used with it (BMI1 tzcnt, BMI2 bzhi, LZCNT,
// POPCNT; not pdep or pext, slow on some processors that have them), and
// the operating system saving the 256-bit registers (OSXSAVE, then the SSE
// and AVX bits of XCR0).
bool vector_instructions_usable(const cpu_answers& cpu) {
    auto has = [](std::uint64_t answer, std::uint64_t bits) { return (answer & bits) == bits; };
    bool saved = has(cpu.leaf1_ecx, cpu_bit::osxsave) && has(cpu.xcr0, cpu_bit::xcr0_sse | cpu_bit::xcr0_avx);
    return saved && has(cpu.leaf1_ecx, cpu_bit::avx | cpu_bit::popcnt) &&
           has(cpu.leaf7_ebx, cpu_bit::avx2 | cpu_bit::bmi | cpu_bit::bmi2) && has(cpu.extended1_ecx, cpu_bit::lzcnt);
}

#if defined(__x86_64__)
// cpuid's leaves 1, 7 and 0x80000001, zero where the processor does not
// have them, and XCR0, asked only when leaf 1 says xgetbv may be used.
cpu_answers ask_processor() {
    cpu_answers answers{};
    unsigned a, b, c, d;
    if (__get_cpuid(1, &a, &b, &c, &d) != 0) answers.leaf1_ecx = c;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) != 0) answers.leaf7_ebx = b;
    if (__get_cpuid(0x80000001, &a, &b, &c, &d) != 0) answers.extended1_ecx = c;
    if ((answers.leaf1_ecx & cpu_bit::osxsave) != 0) {
        unsigned xcr0_low, xcr0_high;
        __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
        answers.xcr0 = xcr0_low;
    }
    return answers;
}
#else
cpu_answers ask_processor() { return {}; }
#endif

}  // namespace aut2dot
