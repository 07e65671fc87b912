#include "automaton.h"

#include <cstdint>
#include <string_view>

#include "decimal.h"
#include "formula.h"
#include "report.h"
#include "scan.h"

namespace aut2dot {

namespace {

constexpr std::string_view bad_automaton = "error in automaton\n";
constexpr std::string_view bad_terminator = "unexpected data after '-'\n";

// A list ends with "-" and a number that "%u" reads as 1. Called with the
// "-" consumed.
int end_of_list(Reader& in, Writer& out, Writer& err) {
    std::uint32_t one;
    if (!scan_u32(in, one) || one != 1) return report(in, out, err, bad_terminator);
    return 0;
}

// The tags up to the list's end, written into the node's label after the
// state number: "\n" before the first, "," before the others.
int copy_tags(Reader& in, Writer& out, Writer& err) {
    std::string_view separator = "\\n";
    for (;;) {
        int c = in.peek_non_blank();
        if (c == '-') {
            in.skip();
            return end_of_list(in, out, err);
        }
        std::uint32_t tag;
        if (!is_digit(c) || !scan_u32(in, tag)) return report(in, out, err, bad_automaton);
        out.put(separator);
        out.put_u32(tag);
        separator = ",";
    }
}

// The transitions up to the list's end, one edge statement each; `source`
// is the state number as written in the graph.
int copy_transitions(Reader& in, Writer& out, Writer& err, std::string_view source) {
    for (;;) {
        int c = in.peek_non_blank();
        if (c == '-') {
            in.skip();
            return end_of_list(in, out, err);
        }
        std::uint32_t target;
        if (!is_digit(c) || !scan_u32(in, target)) return report(in, out, err, bad_automaton);
        out.put(source);
        out.put("->");
        out.put_u32(target);
        out.put("[label=\"");
        if (copy_formula(in, out, err) != 0) return report(in, out, err, bad_automaton);
        out.put("\"];\n");
    }
}

// One state record: the node statement, then its edges.
int copy_state(Reader& in, Writer& out, Writer& err) {
    std::uint32_t state;
    std::uint32_t fill;
    if (!scan_u32(in, state) || !scan_u32(in, fill) || fill > 1)
        return report(in, out, err, bad_automaton);
    char digits[max_u32_digits];
    std::string_view name(digits, static_cast<std::size_t>(format_u32(digits, state) - digits));
    out.put(name);
    out.put(fill == 1 ? "[style=filled,label=\"" : "[label=\"");
    out.put(name);
    if (copy_tags(in, out, err) != 0) return 1;
    out.put("\"];\n");
    return copy_transitions(in, out, err, name);
}

}  // namespace

int convert(Reader& in, Writer& out, Writer& err) {
    std::uint32_t remaining;
    std::uint32_t unused;
    if (!scan_u32(in, remaining) || !scan_u32(in, unused)) return report(in, out, err, bad_automaton);
    out.put("digraph g {\n");
    while (remaining-- != 0) {
        if (copy_state(in, out, err) != 0) return 1;
    }
    out.put("}\n");
    if (in.peek_non_blank() != end_of_input)
        return report(in, out, err, "extraneous non-whitespace data at end of input\n");
    return 0;
}

int run(Reader& in, Writer& out, Writer& err) { return finish(in, out, err, convert(in, out, err)); }

}  // namespace aut2dot
