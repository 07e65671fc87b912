// Byte classes of the automaton format, by table: one load per byte in the
// scanning loops instead of a call to the C library's character tests.
#pragma once

#include <array>

#include "vocabulary.h"

namespace aut2dot {

// The blanks, and the decimal digits.
inline constexpr std::array<bool, 256> space_table = [] {
    std::array<bool, 256> t{};
    for (char c : blanks) t[static_cast<unsigned char>(c)] = true;
    return t;
}();

constexpr bool is_space(unsigned char c) { return space_table[c]; }

constexpr bool is_digit(int c) { return static_cast<unsigned>(c - '0') < 10u; }

}  // namespace aut2dot
