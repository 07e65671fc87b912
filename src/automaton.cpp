#include "automaton.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "decimal.h"
#include "formula.h"
#include "messages.h"
#include "report.h"
#include "scan.h"
#include "vector.h"
#include "vocabulary.h"

namespace aut2dot {

namespace {

using messages::bad_automaton;

// A list ends with "-" and a number that "%u" reads as 1. Called with the
// "-" consumed.
int end_of_list(Reader& in, Writer& out, Writer& err) {
    std::uint32_t one;
    if (!scan_u32(in, one) || one != 1) return report(in, out, err, messages::bad_list_end);
    return 0;
}

// The tags up to the list's end, written into the node's label after the
// state number: "\n" before the first, "," before the others.
int copy_tags(Reader& in, Writer& out, Writer& err) {
    std::string_view separator = dot::first_tag;
    for (;;) {
        int c = in.peek_non_blank();
        if (c == list_end_sign) {
            in.skip();
            return end_of_list(in, out, err);
        }
        std::uint32_t tag;
        if (!is_digit(c) || !scan_u32(in, tag)) return report(in, out, err, bad_automaton);
        out.put(separator);
        out.put_u32(tag);
        separator = dot::tag_separator;
    }
}

// A state number as the graph writes it: canonical decimal, padded so that
// it can be copied with one fixed-size move.
struct state_name {
    char text[padded_width];
    std::size_t size;
};

// The furthest the fixed-size moves of an edge statement's opening reach:
// the source's padded copy; or the source (at most 10 digits), "->" and a
// plain target's fixed-size copy; or the source, "->", a formatted target
// (at most 10 digits) and "[label=\"". Exact, so that the tests at the
// smallest output block catch any shortfall.
constexpr std::size_t edge_opening = std::max<std::size_t>({sizeof(state_name::text),
                                                            max_u32_digits + dot::arrow.size() + plain_copy_size,
                                                            max_u32_digits + dot::arrow.size() + max_u32_digits +
                                                                dot::label_open.size()});
static_assert(Writer::min_block >= edge_opening);

// The transitions up to the list's end, one edge statement each; with
// `pending` operands, the list goes on inside an open edge statement's
// formula.
int copy_transitions(Reader& in, Writer& out, Writer& err, const state_name& source, std::uint64_t pending = 0) {
    const bool vector = vector_path();
    for (;;) {
        if (pending != 0) {
            if (copy_formula(in, out, err, pending) != 0) return report(in, out, err, bad_automaton);
            out.put(dot::statement_close);
            pending = 0;
        }
        if (vector) {
            // The vector path takes what it can and hands over at a token,
            // or inside a formula with its edge statement open.
            edges_progress v = copy_edges_vector(in.pos(), in.limit(), out.pos(), out.limit(), source.text, source.size);
            in.set_pos(v.p);
            out.set_pos(v.o);
            if (v.ended) return 0;
            pending = v.pending;
            if (pending != 0) continue;
        }
        int c = in.peek_non_blank();
        if (c == list_end_sign) {
            in.skip();
            return end_of_list(in, out, err);
        }
        if (!is_digit(c)) return report(in, out, err, bad_automaton);
        // The target is read before anything is reserved, since the full
        // conversion may refill the reader, which flushes the writer.
        const unsigned char* digits = in.pos();
        const unsigned char* plain = plain_number(digits, in.limit());
        std::uint32_t target = 0;
        if (plain != nullptr) {
            in.set_pos(plain);
        } else if (!scan_u32(in, target)) {
            return report(in, out, err, bad_automaton);
        }
        // Fixed-size moves: each piece is overwritten by the next one.
        char* o = out.reserve(edge_opening);
        std::memcpy(o, source.text, sizeof source.text);
        o += source.size;
        std::memcpy(o, dot::arrow.data(), dot::arrow.size());
        o += dot::arrow.size();
        o = plain != nullptr ? copy_plain_number(o, digits, plain) : format_u32(o, target);
        std::memcpy(o, dot::label_open.data(), dot::label_open.size());
        out.set_pos(o + dot::label_open.size());
        if (copy_formula(in, out, err) != 0) return report(in, out, err, bad_automaton);
        out.put(dot::statement_close);
    }
}

// One state record: the node statement, then its edges.
int copy_state(Reader& in, Writer& out, Writer& err) {
    std::uint32_t state;
    std::uint32_t fill;
    if (!scan_u32(in, state) || !scan_u32(in, fill) || fill > 1)
        return report(in, out, err, bad_automaton);
    state_name name{};
    name.size = static_cast<std::size_t>(format_u32(name.text, state) - name.text);
    std::string_view text(name.text, name.size);
    out.put(text);
    out.put(fill == 1 ? dot::filled_label_open : dot::label_open);
    out.put(text);
    if (copy_tags(in, out, err) != 0) return 1;
    out.put(dot::statement_close);
    return copy_transitions(in, out, err, name);
}

}  // namespace

int convert(Reader& in, Writer& out, Writer& err, std::uint32_t* sets) {
    std::uint32_t remaining;
    std::uint32_t second;
    if (!scan_u32(in, remaining) || !scan_u32(in, second)) return report(in, out, err, bad_automaton);
    if (sets != nullptr) *sets = second;
    out.put(dot::graph_open);
    const bool vector = vector_path();
    while (remaining != 0) {
        if (vector) {
            // The vector path converts records while it can, and may hand
            // one over with its node statement written.
            states_progress v = copy_states_vector(in.pos(), in.limit(), out.pos(), out.limit(), remaining);
            in.set_pos(v.p);
            out.set_pos(v.o);
            remaining -= v.states;
            if (v.open) {
                --remaining;
                state_name name{};  // copied before anything can refill the block it points into
                std::memcpy(name.text, v.source, v.source_size);
                name.size = v.source_size;
                if (copy_transitions(in, out, err, name, v.pending) != 0) return 1;
                continue;
            }
            if (remaining == 0) break;
        }
        --remaining;
        if (copy_state(in, out, err) != 0) return 1;
    }
    out.put(dot::graph_close);
    if (in.peek_non_blank() != end_of_input) return report(in, out, err, messages::trailing_data);
    return 0;
}

int run(Reader& in, Writer& out, Writer& err, std::uint32_t* sets) {
    return finish(in, out, err, convert(in, out, err, sets));
}

}  // namespace aut2dot
