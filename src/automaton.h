// The automaton text format and the DOT graph it becomes.
#pragma once

#include <cstdint>

#include "reader.h"
#include "writer.h"

namespace aut2dot {

// Converts one automaton from `in` to a DOT digraph on `out`, statement by
// statement. Returns 0 for a well-formed input, or 1 after the first error's
// message on `err`; output already written stays written. When `sets` is
// given and the header was read, it gets the header's second number, which
// the graph does not use (the number of acceptance sets, to the translators
// that write the format).
int convert(Reader& in, Writer& out, Writer& err, std::uint32_t* sets = nullptr);

// convert(), then the final flush and the read and write failures: the
// process exit status.
int run(Reader& in, Writer& out, Writer& err, std::uint32_t* sets = nullptr);

}  // namespace aut2dot
