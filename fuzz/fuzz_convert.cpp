// Fuzz target: converts an in-memory input and checks what must hold for
// every input, well formed or not:
// - block sizes 1, 7 and 64 KiB, each with the scalar code alone and with
//   the vector path in front of it, give byte-identical output, messages,
//   status and stop position (so no token is mishandled across a block
//   boundary, and the vector path writes what the scalar code would);
// - status 0 exactly when nothing was written to standard error; status 1
//   with one of the format's messages, or a formula message followed by
//   "error in automaton";
// - on status 0, the graph opens and closes once, has one node statement per
//   announced state, and every other line is a node or an edge statement.
// Built with -fsanitize=fuzzer it is a libFuzzer target; built without, it
// replays files and directories given on the command line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "memory_io.h"
#include "vector.h"

namespace {

[[noreturn]] void fail(const char* what, std::string_view input) {
    std::fprintf(stderr, "invariant broken: %s\ninput (%zu bytes):\n", what, input.size());
    std::fwrite(input.data(), 1, input.size(), stderr);
    std::fputc('\n', stderr);
    std::abort();
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Consumes a canonical unsigned decimal number (no sign, no leading zero).
bool number(std::string_view& s) {
    if (s.empty() || !is_digit(s[0])) return false;
    std::size_t n = 1;
    if (s[0] != '0')
        while (n < s.size() && is_digit(s[n])) ++n;
    if (n > 10) return false;
    s.remove_prefix(n);
    return true;
}

bool literal(std::string_view& s, std::string_view text) {
    if (s.substr(0, text.size()) != text) return false;
    s.remove_prefix(text.size());
    return true;
}

bool node_statement(std::string_view s) {
    if (!number(s)) return false;
    if (!literal(s, "[style=filled,label=\"") && !literal(s, "[label=\"")) return false;
    if (!number(s)) return false;
    if (literal(s, "\\n")) {
        do {
            if (!number(s)) return false;
        } while (literal(s, ","));
    }
    return s == "\"];";
}

bool edge_statement(std::string_view s) {
    if (!number(s) || !literal(s, "->") || !number(s) || !literal(s, "[label=\"")) return false;
    std::size_t end = s.find('"');
    if (end == std::string_view::npos || s.substr(end) != "\"];") return false;
    for (char c : s.substr(0, end))
        if (std::string_view("!&|ietfp-0123456789").find(c) == std::string_view::npos) return false;
    return end > 0;
}

// The state count as the header announces it ("%u" of the first number).
std::uint64_t announced_states(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && std::string_view(" \t\n\v\f\r").find(s[i]) != std::string_view::npos) ++i;
    bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::uint64_t v = 0;
    while (i < s.size() && is_digit(s[i])) v = v * 10 + static_cast<std::uint64_t>(s[i++] - '0');
    return negative ? (0x100000000ull - v) & 0xffffffffull : v;
}

bool single_message(const std::string& err) {
    return err == "error in automaton\n" || err == "unexpected data after '-'\n" ||
           err == "extraneous non-whitespace data at end of input\n";
}

bool formula_message(std::string_view m) {
    if (m == "error in proposition number\n" || m == "unexpected end of file while parsing formula\n") return true;
    return m.size() == 23 && m.substr(0, 20) == "unknown character 0x" && m[22] == '\n' &&
           std::string_view("0123456789abcdef").find(m[20]) != std::string_view::npos &&
           std::string_view("0123456789abcdef").find(m[21]) != std::string_view::npos;
}

void check(std::string_view input) {
    // The scalar code reading whole blocks is the reference; the vector path
    // (where the processor has it) and small blocks must give exactly the
    // same output, messages, status and stop position.
    aut2dot::set_vector_path(false);
    auto normal = aut2dot::run_in_memory(input, 65536);
    for (bool vector : {false, true}) {
        aut2dot::set_vector_path(vector);
        for (std::size_t block : {1u, 7u, 65536u}) {
            auto r = aut2dot::run_in_memory(input, block, block == 65536 ? 4096 : 64);
            if (r.out != normal.out || r.err != normal.err || r.status != normal.status || r.stop != normal.stop)
                fail(vector ? "the vector path or the block size changes the result" : "block size changes the result",
                     input);
        }
    }
    if ((normal.status == 0) != normal.err.empty()) fail("status 0 exactly when there is no message", input);
    if (normal.status == 1) {
        const std::string& e = normal.err;
        std::string_view second = "error in automaton\n";
        bool two = e.size() > second.size() && e.ends_with(second) &&
                   formula_message(std::string_view(e).substr(0, e.size() - second.size()));
        if (!single_message(e) && !two) fail("unexpected message", input);
        return;
    }
    if (normal.status != 0) fail("status neither 0 nor 1", input);
    std::string_view out = normal.out;
    if (!literal(out, "digraph g {\n") || !out.ends_with("}\n")) fail("graph not opened and closed", input);
    out.remove_suffix(2);
    std::uint64_t nodes = 0;
    while (!out.empty()) {
        std::size_t eol = out.find('\n');
        if (eol == std::string_view::npos) fail("unterminated line", input);
        std::string_view line = out.substr(0, eol);
        if (node_statement(line))
            ++nodes;
        else if (!edge_statement(line))
            fail("line is neither a node nor an edge statement", input);
        out.remove_prefix(eol + 1);
    }
    if (nodes != announced_states(input)) fail("node count differs from the announced state count", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
