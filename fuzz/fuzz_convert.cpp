// Fuzz target: converts an in-memory input and checks what must hold for
// every input, well formed or not:
// - the scalar code alone at block sizes 1, 7 and 64 KiB, and the vector
//   path in front of it at 64 KiB and at a mid-size block taken from the
//   input's hash, give byte-identical output, messages, status and stop
//   position (so no token is mishandled across a block boundary, and the
//   vector path writes what the scalar code would; it needs a whole 64-byte
//   window in the block, so smaller blocks would only run the scalar code
//   again);
// - status 0 exactly when nothing was written to standard error; status 1
//   with one of the format's messages, or a formula message followed by
//   "error in automaton";
// - on status 0, the graph opens and closes once, has one node statement per
//   announced state, and every other line is a node or an edge statement.
// Built with -fsanitize=fuzzer it is a libFuzzer target; built without, it
// replays files and directories given on the command line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "memory_io.h"
#include "messages.h"
#include "vector.h"
#include "vocabulary.h"

namespace {

using namespace aut2dot;

// A statement's end without its line feed, since lines are split at it.
constexpr std::string_view statement_end = dot::statement_close.substr(0, dot::statement_close.size() - 1);

[[noreturn]] void fail(const char* what, std::string_view input) {
    std::fprintf(stderr, "invariant broken: %s\ninput (%zu bytes):\n", what, input.size());
    std::fwrite(input.data(), 1, input.size(), stderr);
    std::fputc('\n', stderr);
    std::abort();
}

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
    if (!literal(s, dot::filled_label_open) && !literal(s, dot::label_open)) return false;
    if (!number(s)) return false;
    if (literal(s, dot::first_tag)) {
        do {
            if (!number(s)) return false;
        } while (literal(s, dot::tag_separator));
    }
    return s == statement_end;
}

bool edge_statement(std::string_view s) {
    if (!number(s) || !literal(s, dot::arrow) || !number(s) || !literal(s, dot::label_open)) return false;
    std::size_t end = s.find('"');
    if (end == std::string_view::npos || s.substr(end) != statement_end) return false;
    for (char c : s.substr(0, end)) {
        bool formula_byte = unary_operators.find(c) != std::string_view::npos ||
                            binary_operators.find(c) != std::string_view::npos ||
                            constants.find(c) != std::string_view::npos || c == proposition_letter || c == '-' ||
                            is_digit(c);
        if (!formula_byte) return false;
    }
    return end > 0;
}

// The state count as the header announces it ("%u" of the first number).
std::uint64_t announced_states(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && blanks.find(s[i]) != std::string_view::npos) ++i;
    bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::uint64_t v = 0;
    while (i < s.size() && is_digit(s[i])) v = v * 10 + static_cast<std::uint64_t>(s[i++] - '0');
    return negative ? (0x100000000ull - v) & 0xffffffffull : v;
}

bool single_message(const std::string& err) {
    return err == messages::bad_automaton || err == messages::bad_list_end || err == messages::trailing_data;
}

bool formula_message(std::string_view m) {
    if (m == messages::bad_proposition || m == messages::formula_cut_short) return true;
    std::string_view code = m.substr(std::min(m.size(), messages::unknown_character.size()));
    return m.starts_with(messages::unknown_character) && code.size() == 3 && code[2] == '\n' &&
           messages::hex_digits.find(code[0]) != std::string_view::npos &&
           messages::hex_digits.find(code[1]) != std::string_view::npos;
}

// A block size from 64 bytes (a window) up to the input's size, so that
// block ends fall inside the input, the same for the same input: from
// FNV-1a of its bytes.
std::size_t mid_size_block(std::string_view input) {
    std::uint64_t h = 0xcbf29ce484222325u;
    for (char c : input) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return 64 + static_cast<std::size_t>(h % (std::max<std::size_t>(input.size(), 64) - 63));
}

void check(std::string_view input) {
    // The scalar code reading whole blocks is the reference; the vector path
    // (where the processor has it) and small blocks must give exactly the
    // same output, messages, status and stop position.
    aut2dot::set_vector_path(false);
    auto normal = aut2dot::run_in_memory(input, 65536);
    const struct {
        bool vector;
        std::size_t block, out_block;
    } runs[] = {
        {false, 1, 64}, {false, 7, 64}, {true, 65536, 4096}, {true, mid_size_block(input), 512},
    };
    for (const auto& run : runs) {
        aut2dot::set_vector_path(run.vector);
        auto r = aut2dot::run_in_memory(input, run.block, run.out_block);
        if (r.out != normal.out || r.err != normal.err || r.status != normal.status || r.stop != normal.stop)
            fail(run.vector ? "the vector path or the block size changes the result" : "block size changes the result",
                 input);
    }
    if ((normal.status == 0) != normal.err.empty()) fail("status 0 exactly when there is no message", input);
    if (normal.status == 1) {
        const std::string& e = normal.err;
        std::string_view second = messages::bad_automaton;
        bool two = e.size() > second.size() && e.ends_with(second) &&
                   formula_message(std::string_view(e).substr(0, e.size() - second.size()));
        if (!single_message(e) && !two) fail("unexpected message", input);
        return;
    }
    if (normal.status != 0) fail("status neither 0 nor 1", input);
    std::string_view out = normal.out;
    if (!literal(out, dot::graph_open) || !out.ends_with(dot::graph_close)) fail("graph not opened and closed", input);
    out.remove_suffix(dot::graph_close.size());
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
