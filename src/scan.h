// The scanf conversions the format is defined by, written out: "%u" and
// "%d" skip blanks, accept one optional sign immediately followed by
// digits, and stop before the first byte that cannot continue the number,
// leaving it unread. Unlike the C library, a value beyond 32 bits fails the
// conversion instead of wrapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "reader.h"
#include "vocabulary.h"

namespace aut2dot {

// The common case of both conversions, decided without moving the reader:
// at `p` (past any blanks), a run of 1 to max_plain_digits digits without a
// leading zero that ends inside the block. Such a run is in range for "%u"
// and "%d" and is its own canonical decimal text, so it can be copied as it
// stands. Returns the run's end, or nullptr when the full conversion is
// needed.
inline const unsigned char* plain_number(const unsigned char* p, const unsigned char* limit) {
    if (!is_digit(p[0])) return nullptr;
    if (!is_digit(p[1])) return p + 1 != limit ? p + 1 : nullptr;  // one digit, the most common case
    if (p[0] == '0') return nullptr;
    const unsigned char* q = p + 2;
    while (is_digit(*q)) ++q;  // stops at the sentinel at the latest
    if (static_cast<std::size_t>(q - p) > max_plain_digits || q == limit) return nullptr;
    return q;
}

// Copies the plain number [p, end) to `out` and returns the end of the copy.
inline constexpr std::size_t plain_copy_size = padded_width;
// One fixed-size move instead of a byte loop: the reader's padding keeps the
// read in bounds, the caller provides plain_copy_size bytes of room, and the
// bytes copied past the number are overwritten by the next piece or never
// flushed.
inline char* copy_plain_number(char* out, const unsigned char* p, const unsigned char* end) {
    static_assert(plain_copy_size <= Reader::padding);
    std::memcpy(out, p, plain_copy_size);
    return out + (end - p);
}

// A run of decimal digits: the value of its first 19 significant digits
// (which cannot wrap 64 bits) and the count of all digits after the leading
// zeros. Callers reject runs of more than max_u32_digits by the count, which
// is 64 bits wide, so no run that fits in any input can wrap it back into
// range.
struct digit_run {
    std::uint64_t value = 0;
    std::uint64_t significant = 0;
};

inline constexpr std::uint64_t max_valued_digits = 19;

// Consumes a run of digits, which may continue across blocks.
inline digit_run scan_digits(Reader& in) {
    digit_run run;
    for (;;) {
        const unsigned char* p = in.pos();
        if (run.significant == 0) {
            while (*p == '0') ++p;  // leading zeros add nothing to the value
        }
        for (; run.significant < max_valued_digits && is_digit(*p); ++p, ++run.significant)
            run.value = run.value * 10 + static_cast<unsigned>(*p - '0');
        // Past 19 digits the number is out of every range: only its length is
        // left to find, and counting is faster than accumulating.
        const unsigned char* uncounted = p;
        while (is_digit(*p)) ++p;
        run.significant += static_cast<std::uint64_t>(p - uncounted);
        in.set_pos(p);
        // Anything but the sentinel ends the run; the sentinel ends the block.
        if (p != in.limit() || !in.refill()) return run;
    }
}

// Skips blanks and an optional sign; true when a digit follows, so the
// conversion can go on. `negative` tells which sign was seen.
inline bool scan_sign(Reader& in, bool& negative) {
    int c = in.peek_non_blank();
    negative = c == '-';
    if (c == '-' || c == '+') {
        in.skip();
        c = in.peek();
    }
    return is_digit(c);
}

// The value of a plain number [p, end).
inline std::uint32_t plain_value(const unsigned char* p, const unsigned char* end) {
    std::uint32_t v = 0;
    while (p != end) v = v * 10 + static_cast<std::uint32_t>(*p++ - '0');
    return v;
}

// "%u": a "-" gives the 32-bit negation of the value.
inline bool scan_u32(Reader& in, std::uint32_t& out) {
    in.peek_non_blank();
    if (const unsigned char* end = plain_number(in.pos(), in.limit())) {
        out = plain_value(in.pos(), end);
        in.set_pos(end);
        return true;
    }
    bool negative;
    if (!scan_sign(in, negative)) return false;
    digit_run run = scan_digits(in);
    if (run.significant > max_u32_digits || run.value > max_unsigned) return false;
    std::uint32_t v = static_cast<std::uint32_t>(run.value);
    out = negative ? 0u - v : v;
    return true;
}

// "%d": the value must lie in [INT32_MIN, INT32_MAX].
inline bool scan_i32(Reader& in, std::int32_t& out) {
    bool negative;
    if (!scan_sign(in, negative)) return false;
    digit_run run = scan_digits(in);
    std::uint64_t max = negative ? max_negated_signed : max_signed;
    if (run.significant > max_u32_digits || run.value > max) return false;
    std::uint32_t v = static_cast<std::uint32_t>(run.value);
    out = static_cast<std::int32_t>(negative ? 0u - v : v);  // modular since C++20
    return true;
}

}  // namespace aut2dot
