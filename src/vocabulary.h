// The format's vocabulary, written once: the bytes of each class the reader
// tells apart, the number limits and the pieces of the DOT graph. The scalar
// tables and the vector path's nibble tables and fixed-size stores are all
// built from these, and the sizes of their moves are taken from them, so
// that an edit here reaches both paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace aut2dot {

// The bytes isspace accepts in the C locale (the program never changes
// locale, so a list is exact): blanks between all tokens.
inline constexpr std::string_view blanks = " \t\n\v\f\r";

inline constexpr std::string_view decimal_digits = "0123456789";

// Formulas, in prefix notation: each binary operator needs two operands,
// the unary one its one, and each operand is a constant or a proposition,
// "p" and a signed number.
inline constexpr std::string_view unary_operators = "!";
inline constexpr std::string_view binary_operators = "&|ie";
inline constexpr std::string_view constants = "tf";
inline constexpr char proposition_letter = 'p';

// A tag or transition list ends with "-" and a number "%u" reads as 1; the
// list end as the format writes it is this text.
inline constexpr char list_end_sign = '-';
inline constexpr std::string_view list_end = "-1";

// The numbers: unsigned ones ("%u": states, flags, tags, targets) up to
// 2^32 - 1, proposition numbers ("%d") within the signed 32-bit range.
inline constexpr std::uint64_t max_unsigned = UINT32_MAX;
inline constexpr std::uint64_t max_signed = INT32_MAX;
inline constexpr std::uint64_t max_negated_signed = max_signed + 1;  // the magnitude of INT32_MIN
inline constexpr std::string_view max_signed_text = "2147483647";
// The most digits either kind can have after its leading zeros.
inline constexpr unsigned max_u32_digits = 10;
// Runs of at most this many digits are in range for both kinds, whatever
// they hold: the common case, copied without converting.
inline constexpr unsigned max_plain_digits = 9;

// The padded width of the fixed-size moves: a number of up to ten digits
// copied by one 16-byte move, and the bytes past the end of the reader's
// data that such a move, starting inside the data, may read.
inline constexpr std::size_t padded_width = 16;

// The pieces of the graph. A state s with tags a and b, filled, and a
// transition to t labelled f are written
//   s[style=filled,label="s\na,b"];
//   s->t[label="f"];
namespace dot {
inline constexpr std::string_view graph_open = "digraph g {\n";
inline constexpr std::string_view graph_close = "}\n";
inline constexpr std::string_view label_open = "[label=\"";
inline constexpr std::string_view filled_label_open = "[style=filled,label=\"";
inline constexpr std::string_view first_tag = "\\n";
inline constexpr std::string_view tag_separator = ",";
inline constexpr std::string_view arrow = "->";
inline constexpr std::string_view statement_close = "\"];\n";
}  // namespace dot

namespace vocabulary_checks {

constexpr std::uint64_t power_of_ten(unsigned n) { return n == 0 ? 1 : 10 * power_of_ten(n - 1); }

constexpr std::uint64_t value_of(std::string_view digits) {
    std::uint64_t v = 0;
    for (char c : digits) v = v * 10 + static_cast<std::uint64_t>(c - '0');
    return v;
}

static_assert(power_of_ten(max_u32_digits - 1) <= max_unsigned && max_unsigned < power_of_ten(max_u32_digits));
static_assert(power_of_ten(max_plain_digits) - 1 <= max_signed && max_signed < power_of_ten(max_plain_digits + 1) - 1,
              "the plain runs are the longest ones always in range");
static_assert(value_of(max_signed_text) == max_signed && max_signed_text.size() == max_u32_digits);
static_assert(padded_width >= max_u32_digits, "one move copies any number");
static_assert(list_end.size() == 2 && list_end[0] == list_end_sign);

}  // namespace vocabulary_checks

}  // namespace aut2dot
