// Every message the tool writes on standard error, in one place: the code
// writes these, the documentation test checks that the README and the man
// page list each of them, and the fuzz target accepts no other.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace aut2dot::messages {

inline constexpr std::string_view bad_automaton = "error in automaton\n";
inline constexpr std::string_view bad_list_end = "unexpected data after '-'\n";
inline constexpr std::string_view trailing_data = "extraneous non-whitespace data at end of input\n";

// A formula's errors, each followed by bad_automaton.
inline constexpr std::string_view bad_proposition = "error in proposition number\n";
inline constexpr std::string_view formula_cut_short = "unexpected end of file while parsing formula\n";
// Followed by the byte's code in two lower-case hexadecimal digits and a
// line feed.
inline constexpr std::string_view unknown_character = "unknown character 0x";
inline constexpr std::string_view hex_digits = "0123456789abcdef";
inline constexpr std::size_t unknown_character_size = unknown_character.size() + 3;

inline constexpr std::string_view write_failed = "error writing output\n";
inline constexpr std::string_view read_failed = "error reading input\n";

// All of them, unknown_character without its code.
inline constexpr std::array all = {bad_automaton,     bad_list_end,      trailing_data, bad_proposition,
                                   formula_cut_short, unknown_character, write_failed,  read_failed};

}  // namespace aut2dot::messages
