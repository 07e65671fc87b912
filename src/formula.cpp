#include "formula.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "decimal.h"
#include "messages.h"
#include "report.h"
#include "scan.h"
#include "vocabulary.h"

namespace aut2dot {

namespace {

enum token : unsigned char { other, blank, unary, binary, constant, proposition };

// What each byte is where a formula or operand may begin.
constexpr std::array<token, 256> tokens = [] {
    std::array<token, 256> t{};
    auto mark = [&t](std::string_view bytes, token as) {
        for (char c : bytes) t[static_cast<unsigned char>(c)] = as;
    };
    mark(blanks, blank);
    mark(unary_operators, unary);
    mark(binary_operators, binary);
    mark(constants, constant);
    mark({&proposition_letter, 1}, proposition);
    return t;
}();
// The sentinel is `other`, so the loop below stops at the end of a block.
static_assert(tokens[Reader::sentinel] == other);

// The most one token writes: "p" and a plain number's fixed-size copy.
constexpr std::size_t max_token = sizeof proposition_letter + plain_copy_size;
static_assert(Writer::min_block >= max_token);

int unknown_character(Reader& in, Writer& out, Writer& err, unsigned char c) {
    char message[messages::unknown_character_size];
    std::memcpy(message, messages::unknown_character.data(), messages::unknown_character.size());
    char* code = message + messages::unknown_character.size();
    code[0] = messages::hex_digits[c >> 4];
    code[1] = messages::hex_digits[c & 15];
    code[2] = '\n';
    return report(in, out, err, {message, sizeof message});
}

}  // namespace

// Instead of recursing into the first operand of a binary operator, this
// counts the operands still to be read: the bytes are read and written in the
// same order, and nesting is bounded by the input alone, not by the stack.
//
// The read and write positions live in locals between the calls that move
// them (refill, flush, the number conversion); every such call is bracketed
// by set_pos() before and pos() after.
int copy_formula(Reader& in, Writer& out, Writer& err, std::uint64_t pending) {
    const unsigned char* p = in.pos();
    char* o = out.pos();
    char* const o_stop = out.limit() - max_token;  // room for one more token before it
    for (;;) {
        unsigned char c = *p;
        token t = tokens[c];
        if (t == blank) {  // ahead of the switch: folded into it, the jump table costs ~30%
            ++p;
            continue;
        }
        if (o > o_stop) {
            out.set_pos(o);
            out.flush();
            o = out.pos();
        }
        // Each byte is copied before it is classified, as the format has it;
        // the rare `other` takes its copy back below, since it may be the
        // sentinel (measured: a separate test for it first costs ~5%).
        *o++ = static_cast<char>(c);
        ++p;
        switch (t) {
        case unary:
            continue;
        case binary:
            ++pending;
            continue;
        case constant:
            break;
        case proposition:
            if (const unsigned char* end = plain_number(p, in.limit())) {
                o = copy_plain_number(o, p, end);
                p = end;
            } else {
                in.set_pos(p);
                out.set_pos(o);
                std::int32_t number;
                if (!scan_i32(in, number)) return report(in, out, err, messages::bad_proposition);
                o = format_i32(out.pos(), number);  // fits: a flush in scan_i32 only makes room
                p = in.pos();
            }
            break;
        default:  // other: the sentinel or a byte outside the syntax
            in.set_pos(--p);
            out.set_pos(--o);
            if (p == in.limit()) {
                if (!in.refill()) return report(in, out, err, messages::formula_cut_short);
                p = in.pos();
                o = out.pos();
                continue;
            }
            out.put(static_cast<char>(c));
            in.mark_stop(in.offset());  // at the character itself, before it is consumed
            in.skip();
            return unknown_character(in, out, err, c);
        }
        if (--pending == 0) {
            in.set_pos(p);
            out.set_pos(o);
            return 0;
        }
    }
}

}  // namespace aut2dot
