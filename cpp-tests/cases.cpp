/*
 * Builds a table of conversion cases and two helpers for using it. Each case pairs an input text
 * with the output, error text and status the conversion must give, and a failing case adds the
 * part of the input left unread. The string constants and small builders hold the text that many
 * cases share, and two generator functions assemble inputs too long to write out by hand.
 * conversion_cases() gathers everything into one list, stop_offset() turns a case's unread rest
 * into a position in its input, and escaped() makes arbitrary bytes printable.
 */
#include "cases.h"

#include <cstdint>
#include <cstdio>

using namespace std::string_literals;

namespace {

// Expected only once both header numbers have been read: a case that fails in the header has empty
// output, while "1 0 0", cut short in its first state record, already has this line.
const std::string head = "digraph g {\n";
// Written before the check for trailing data, so the cases with stray text after the last state
// expect the closing brace as well as an error.
const std::string tail = "}\n";
// Stands alone for a bad header, state record, tag or target. When a formula fails it comes
// second, after the message that names the cause.
const std::string auto_err = "error in automaton\n";
// Expected alone, without auto_err, when a '-' in a tag or transition list does not lead to the
// number that ends the list, as in -2, --1 or -0.
const std::string dash_err = "unexpected data after '-'\n";
const std::string extra_err = "extraneous non-whitespace data at end of input\n";
// For a missing operand or a missing formula. A 'p' at the end of input gives prop_err instead.
const std::string eof_err = "unexpected end of file while parsing formula\n";
const std::string prop_err = "error in proposition number\n";

// A one-state automaton whose only transition, to state 1, has `formula`.
std::string with_formula(const std::string& formula) { return "1 0 0 0 -1 1 " + formula + " -1\n"; }
// The whole output for an input from with_formula() that converts: state 0 and target 1 are fixed
// there, so only the label varies. `label` is the formula as it comes out, without blanks and with
// plain numbers, so "p\n+007" needs "p7".
std::string edge_of(const std::string& label) {
    return head + "0[label=\"0\"];\n0->1[label=\"" + label + "\"];\n" + tail;
}
// The output of with_formula() up to and including the copied part of a
// formula that fails.
std::string failed_edge(const std::string& copied) { return head + "0[label=\"0\"];\n0->1[label=\"" + copied; }
// Shared start of the cases whose state 0 is unfilled and has no tags. It must stay below `head`,
// since namespace-scope objects in one file are initialised in order of definition.
const std::string node0 = head + "0[label=\"0\"];\n";

// Every edge of decimal length, 9/10 up to 999999999/1000000000, and the
// largest: each as a state number, a tag and a target, written both plainly
// and with a leading zero (which takes the full conversion).
conversion_case powers_of_ten() {
    std::vector<std::string> values;
    // Nine rounds give 18 values, from 9 and 10 to 999999999 and 1000000000. `p` ends at
    // 10000000000, which needs the 64-bit type.
    for (std::uint64_t p = 10; p <= 1000000000; p *= 10) {
        values.push_back(std::to_string(p - 1));
        values.push_back(std::to_string(p));
    }
    values.push_back("4294967295");
    // The announced count comes from the list itself, 19 here, so adding a value keeps the header
    // and the records in step.
    std::string in = std::to_string(values.size()) + " 0\n", out = head;
    for (const auto& v : values) {
        in += v + " 0 " + v + " -1 " + v + " t 0" + v + " f -1\n";
        // For 9 the record reads "9 0 9 -1 9 t 09 f -1" and yields one node and two edges, both to
        // 9: the zero in 09 must not reach the output. The "\\n" is a backslash and an n in the
        // label, not a line break.
        out += v + "[label=\"" + v + "\\n" + v + "\"];\n" + v + "->" + v + "[label=\"t\"];\n" + v + "->" + v +
               "[label=\"f\"];\n";
    }
    return {"decimal lengths", in, out + tail, "", 0};
}

// Output pieces as long as they get, at every offset in the output block:
// 10-digit sources and targets with formulas of 0 to 30 conjunctions, and
// 10-digit tags among short ones. Through the smallest output block, any
// shortfall in the room reserved before a fixed-size move overruns it.
conversion_case long_pieces() {
    const std::string source = "4294967295";
    // The fill flag 1 after the source number is what makes the expected node style=filled. The
    // header's 2 counts this state and the short state 3 added at the end.
    std::string in = "2 0\n" + source + " 1", out = head + source + "[style=filled,label=\"" + source;
    for (int i = 0; i < 40; ++i) {
        // Every third tag has ten digits, and those between have one to three (7, 14, 28 and so on
        // up to 266), so the long tags do not start at evenly spaced positions.
        std::string tag = i % 3 == 0 ? "1000000000" : std::to_string(i * 7);
        in += " " + tag;
        // The first tag is set off from the state number by a literal \n, the later ones by
        // commas.
        out += (i == 0 ? "\\n" : ",") + tag;
    }
    in += " -1\n";
    out += "\"];\n";
    for (const char* target : {"4294967295", "1000000000", "7"}) {
        std::string formula = "p10", label = "p10";
        // The formula for k has k '&' signs and k + 1 operands, so k = 0 is plain "p10" and k = 30
        // gives a label of 30 + 31 * 3 = 123 characters.
        for (int k = 0; k <= 30; ++k) {
            in += std::string(" ") + target + " " + formula + "\n";
            out += source + "->" + target + "[label=\"" + label + "\"];\n";
            // Prefix form lets the formula grow at the front and stay valid: "p10" becomes "& p10
            // p10". The label must grow in the same step without the blanks, four characters each
            // time.
            formula = "& p10 " + formula;
            label = "&p10" + label;
        }
    }
    in += "-1\n3 0 -1 -1\n";
    // The input's closing -1 ends the long transition list. State 3, with no tags or transitions,
    // then shows that the conversion goes on correctly after the long pieces.
    return {"long pieces", in, out + "3[label=\"3\"];\n" + tail, "", 0};
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. It uses the constants above, so it must not be called before they are initialised, for
// instance from another file's static initialiser.
const std::vector<conversion_case>& conversion_cases() {
    // The values are name, input, output, error text, status and unread rest; cases that succeed
    // leave out the rest. A failing case lists the output already written by then. A rejected
    // formula character is copied to the output but still counts as unread: "& p0 -1" expects a
    // label ending in "&p0-" and the rest "-1". Strings holding a NUL need the s suffix, because a
    // plain literal would be cut at the first NUL when turned into a std::string.
    static const std::vector<conversion_case> cases = {
        // Whole automata.
        {"worked example", "3 7\n0 1 -1 1 t -1\n1 0 0 -1 2 p0 -1\n2 0 1 -1 -1\n",
         head + "0[style=filled,label=\"0\"];\n0->1[label=\"t\"];\n1[label=\"1\\n0\"];\n"
                "1->2[label=\"p0\"];\n2[label=\"2\\n1\"];\n" + tail,
         "", 0},
        {"no states", "0 0", head + tail, "", 0},
        {"no states, any second number, trailing blanks", "0 4294967295 \n\t\v\f\r ", head + tail, "", 0},
        {"two tags", "1 0 5 0 4 7 -1 -1", head + "5[label=\"5\\n4,7\"];\n" + tail, "", 0},
        {"tokens without blanks", "1 0 0 0-1-1", node0 + tail, "", 0},
        {"carriage returns and tabs", "1\r\n0\t0 1\r\n-1 2 t\r\n-1\r\n",
         head + "0[style=filled,label=\"0\"];\n0->2[label=\"t\"];\n" + tail, "", 0},
        {"several transitions, unchecked numbers", "1 9 3 1 8 8 -1 3 f 3 t 99 ! p1 -1",
         head + "3[style=filled,label=\"3\\n8,8\"];\n3->3[label=\"f\"];\n3->3[label=\"t\"];\n"
                "3->99[label=\"!p1\"];\n" + tail,
         "", 0},
        {"duplicate state numbers", "2 0 0 0 -1 -1 0 1 -1 -1",
         node0 + "0[style=filled,label=\"0\"];\n" + tail, "", 0},
        {"canonical decimal", "1 0 007 1 0012 -1 0010 p 007 -1",
         head + "7[style=filled,label=\"7\\n12\"];\n7->10[label=\"p7\"];\n" + tail, "", 0},
        {"a target right after a formula", "1 0 0 0 -1 1 t1 p0 -1",
         node0 + "0->1[label=\"t\"];\n0->1[label=\"p0\"];\n" + tail, "", 0},
        {"one leading zero", "1 0 0 0 -1 012 p01 -1", node0 + "0->12[label=\"p1\"];\n" + tail, "", 0},
        powers_of_ten(),
        long_pieces(),

        // Header and state records.
        {"empty input", "", "", auto_err, 1, ""},
        {"blank input", " \n\t\r\n", "", auto_err, 1, ""},
        {"one header number", "1", "", auto_err, 1, ""},
        {"header not a number", "x 0", "", auto_err, 1, "x 0"},
        {"header sign without digits", "- 1 0", "", auto_err, 1, " 1 0"},
        {"':' is not a digit", "1 0 : 0 -1 -1", head, auto_err, 1, ": 0 -1 -1"},
        {"stray text after the graph", "0 0 x", head + tail, extra_err, 1, "x"},
        {"stray text after the last state", "1 0 0 0 -1 -1 -1", node0 + tail, extra_err, 1, "-1"},
        {"NUL after the graph", "0 0 \0"s, head + tail, extra_err, 1, "\0"s},
        {"fewer states than announced", "2 0 0 0 -1 -1\n", node0, auto_err, 1, ""},
        {"state record cut short", "1 0 0", head, auto_err, 1, ""},
        {"fill flag 2 after a state", "2 0 0 0 -1 -1 1 2 -1 -1", node0, auto_err, 1, " -1 -1"},
        {"signed state numbers", "2 0 +3 0 -1 -1 -3 0 -1 -1",
         head + "3[label=\"3\"];\n4294967293[label=\"4294967293\"];\n" + tail, "", 0},
        {"fill flag -1", "1 0 0 -1 -1 -1", head, auto_err, 1, " -1 -1"},
        {"fill flag with leading zeros", "1 0 0 00000000000000000001 -1 -1",
         head + "0[style=filled,label=\"0\"];\n" + tail, "", 0},

        // Tag and transition lists.
        {"list ends: - 1, -01, -+1", "2 0 0 0 - 1 -01 1 0 -+1 -\n1",
         node0 + "1[label=\"1\"];\n" + tail, "", 0},
        {"tag list ends with -2", "1 0 0 0 -2", head + "0[label=\"0", dash_err, 1, ""},
        {"tag list ends with --1", "1 0 0 0 --1", head + "0[label=\"0", dash_err, 1, ""},
        {"tag list ends with - and text", "1 0 0 0 - x", head + "0[label=\"0", dash_err, 1, "x"},
        {"tag list ends with - at end of input", "1 0 0 0 -", head + "0[label=\"0", dash_err, 1, ""},
        {"transition list ends with -0", "1 0 0 0 -1 -0", node0, dash_err, 1, ""},
        {"signed tag", "1 0 0 0 +1 -1 -1", head + "0[label=\"0", auto_err, 1, "+1 -1 -1"},
        {"tag list cut short", "1 0 0 0 4", head + "0[label=\"0\\n4", auto_err, 1, ""},
        {"signed target", "1 0 0 0 -1 +1 t -1", node0, auto_err, 1, "+1 t -1"},
        {"text in the transition list", "1 0 0 0 -1 x", node0, auto_err, 1, "x"},
        {"transition list cut short", "1 0 0 0 -1", node0, auto_err, 1, ""},

        // Formulas.
        {"negations", with_formula("!!!t"), edge_of("!!!t"), "", 0},
        {"every operator", with_formula("& & p0 p1 | ! p2 e t f"), edge_of("&&p0p1|!p2etf"), "", 0},
        {"implication", with_formula("i\np1\n\np2"), edge_of("ip1p2"), "", 0},
        {"negative proposition", with_formula("p -1"), edge_of("p-1"), "", 0},
        {"proposition number on the next line", with_formula("p\n+007"), edge_of("p7"), "", 0},
        {"formula at end of input", "1 0 0 0 -1 1", failed_edge(""), eof_err + auto_err, 1, ""},
        {"p at end of input", "1 0 0 0 -1 1 p", failed_edge("p"), prop_err + auto_err, 1, ""},
        {"p without a number", with_formula("p x"), failed_edge("p"), prop_err + auto_err, 1, "x -1\n"},
        {"p with a bare sign", with_formula("p - 1"), failed_edge("p"), prop_err + auto_err, 1, " 1 -1\n"},
        {"p with a sign that is not one", with_formula("p!5"), failed_edge("p"), prop_err + auto_err, 1, "!5 -1\n"},
        {"text right after a proposition", with_formula("p12t"), node0 + "0->1[label=\"p12\"];\n",
         auto_err, 1, "t -1\n"},
        {"upper-case T", with_formula("T"), failed_edge("T"), "unknown character 0x54\n" + auto_err, 1, "T -1\n"},
        {"double quote", with_formula("\""), failed_edge("\""), "unknown character 0x22\n" + auto_err, 1, "\" -1\n"},
        {"operand missing at end of input", "1 0 0 0 -1 1 & p1", failed_edge("&p1"), eof_err + auto_err, 1, ""},
        {"operand missing before the list end", "1 0 0 0 -1 1 & p0 -1", failed_edge("&p0-"),
         "unknown character 0x2d\n" + auto_err, 1, "-1"},
        {"NUL byte", with_formula("\0"s), failed_edge("\0"s), "unknown character 0x00\n" + auto_err, 1, "\0 -1\n"s},
        {"byte above 0x7f", with_formula("\xe9"), failed_edge("\xe9"), "unknown character 0xe9\n" + auto_err,
         1, "\xe9 -1\n"},
        {"byte 0x2f", with_formula("/"), failed_edge("/"), "unknown character 0x2f\n" + auto_err, 1, "/ -1\n"},
        {"byte 0xff", with_formula("\xff"), failed_edge("\xff"), "unknown character 0xff\n" + auto_err, 1, "\xff -1\n"},

        // 32-bit limits: out of range fails the conversion.
        {"largest state number", "1 0 4294967295 0 -1 -1",
         head + "4294967295[label=\"4294967295\"];\n" + tail, "", 0},
        {"state number beyond 32 bits", "1 0 4294967296 0 -1 -1", head, auto_err, 1, " 0 -1 -1"},
        {"state number of 20 digits", "1 0 18446744073709551617 0 -1 -1", head, auto_err, 1, " 0 -1 -1"},
        {"leading zeros do not count", "1 0 000000000004294967295 0 -1 -1",
         head + "4294967295[label=\"4294967295\"];\n" + tail, "", 0},
        {"negated largest state number", "1 0 -4294967295 0 -1 -1", head + "1[label=\"1\"];\n" + tail, "", 0},
        {"negated state number beyond 32 bits", "1 0 -4294967296 0 -1 -1", head, auto_err, 1, " 0 -1 -1"},
        {"header count beyond 32 bits", "4294967296 0", "", auto_err, 1, " 0"},
        {"header second number beyond 32 bits", "0 4294967296", "", auto_err, 1, ""},
        {"tag beyond 32 bits", "1 0 0 0 4294967296 -1 -1", head + "0[label=\"0", auto_err, 1, " -1 -1"},
        {"target beyond 32 bits", "1 0 0 0 -1 4294967296 t -1", node0, auto_err, 1, " t -1"},
        {"list end -4294967295 is 1", "1 0 0 0 --4294967295 -1", node0 + tail, "", 0},
        {"list end beyond 32 bits", "1 0 0 0 -4294967297", head + "0[label=\"0", dash_err, 1, ""},
        {"largest proposition", with_formula("p2147483647"), edge_of("p2147483647"), "", 0},
        {"smallest proposition", with_formula("p-2147483648"), edge_of("p-2147483648"), "", 0},
        {"proposition beyond int", with_formula("p2147483648"), failed_edge("p"), prop_err + auto_err, 1, " -1\n"},
        {"proposition below int", with_formula("p-2147483649"), failed_edge("p"), prop_err + auto_err, 1, " -1\n"},
        {"proposition of 20 digits", with_formula("p18446744073709551617"), failed_edge("p"), prop_err + auto_err, 1, " -1\n"},
        {"proposition with leading zeros", with_formula("p-0002147483648"), edge_of("p-2147483648"), "", 0},
    };
    return cases;
}

// The number of input bytes used up when the conversion fails. For "1 0 : 0 -1 -1" with the rest
// ": 0 -1 -1" that is 13 - 9 = 4, the position of the ':'.
std::uint64_t stop_offset(const conversion_case& c) {
    // Zero is a real offset, as for "x 0", so success is marked by the largest value instead.
    // `rest` must be a suffix of the input: a longer one would make the unsigned subtraction wrap.
    return c.status == 0 ? UINT64_MAX : c.input.size() - c.rest.size();
}

std::string escaped(const std::string& bytes) {
    std::string s = "\"";
    for (char ch : bytes) {
        // Where char is signed, a byte such as 0xe9 would be negative and would print as ffffffe9
        // in the hex branch.
        auto c = static_cast<unsigned char>(ch);
        // Escaping the backslash too keeps a real line break, shown as \n, distinct from a
        // backslash followed by an n.
        if (c == '\\' || c == '"') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c == '\n') {
            s += "\\n";
        } else if (c >= 0x20 && c < 0x7f) {
            // Only printable ASCII passes unchanged; tabs, carriage returns, 0x7f and bytes above
            // it go to the hex form.
            s += static_cast<char>(c);
        } else {
            // Room for the backslash, the x, two digits and the terminating NUL; a byte never
            // needs more than two digits.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            s += hex;
        }
    }
    return s + "\"";
}
