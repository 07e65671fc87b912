#include "formula.h"

#include <cstdint>

#include "report.h"
#include "scan.h"

namespace aut2dot {

namespace {

int unknown_character(Reader& in, Writer& out, Writer& err, unsigned char c) {
    static constexpr char hex[] = "0123456789abcdef";
    char message[] = "unknown character 0x..\n";
    message[20] = hex[c >> 4];
    message[21] = hex[c & 15];
    return report(in, out, err, {message, sizeof message - 1});
}

}  // namespace

// Instead of recursing into the first operand of a binary operator, this
// counts the operands still to be read: the bytes are read and written in the
// same order, and nesting is bounded by the input alone, not by the stack.
int copy_formula(Reader& in, Writer& out, Writer& err) {
    std::uint64_t pending = 1;
    for (;;) {
        int c = in.next_non_blank();
        if (c == end_of_input)
            return report(in, out, err, "unexpected end of file while parsing formula\n");
        out.put(static_cast<char>(c));  // copied before it is classified, as the format has it
        switch (c) {
        case '!':
            break;
        case '&':
        case '|':
        case 'i':
        case 'e':
            ++pending;
            break;
        case 't':
        case 'f':
            if (--pending == 0) return 0;
            break;
        case 'p': {
            std::int32_t number;
            if (!scan_i32(in, number)) return report(in, out, err, "error in proposition number\n");
            out.put_i32(number);
            if (--pending == 0) return 0;
            break;
        }
        default:
            return unknown_character(in, out, err, static_cast<unsigned char>(c));
        }
    }
}

}  // namespace aut2dot
