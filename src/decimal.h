// Decimal formatting straight into an output buffer: no locale, no
// allocation, two digits per step from a table.
#pragma once

#include <cstdint>
#include <cstring>

#include "vocabulary.h"

namespace aut2dot {

inline unsigned count_digits(std::uint32_t v) {
    unsigned n = 1;
    for (;;) {
        if (v < 10) return n;
        if (v < 100) return n + 1;
        if (v < 1000) return n + 2;
        if (v < 10000) return n + 3;
        v /= 10000;
        n += 4;
    }
}

// Writes v at out and returns the end; the caller must provide
// count_digits(v) bytes.
inline char* format_u32(char* out, std::uint32_t v) {
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* end = out + count_digits(v);
    char* p = end;
    while (v >= 100) {
        p -= 2;
        std::memcpy(p, pairs + (v % 100) * 2, 2);
        v /= 100;
    }
    if (v >= 10) {
        p -= 2;
        std::memcpy(p, pairs + v * 2, 2);
    } else {
        *--p = static_cast<char>('0' + v);
    }
    return end;
}

// The magnitude is taken in unsigned arithmetic, so INT32_MIN is safe.
inline char* format_i32(char* out, std::int32_t v) {
    std::uint32_t magnitude = static_cast<std::uint32_t>(v);
    if (v < 0) {
        *out++ = '-';
        magnitude = 0u - magnitude;
    }
    return format_u32(out, magnitude);
}

}  // namespace aut2dot
