// Transition formulas: prefix notation over t, f, p<number>, !, &, |, i, e.
#pragma once

#include <cstdint>

#include "reader.h"
#include "writer.h"

namespace aut2dot {

// Reads exactly one formula from `in` (leading blanks allowed) and copies it
// to `out` without its blanks, each byte as soon as it is read. Returns 0,
// or 1 after writing its message; what follows the formula stays unread.
//
// `pending` > 1 goes on with a formula whose start has been copied already
// (by the vector path): the count of operands still to read.
int copy_formula(Reader& in, Writer& out, Writer& err, std::uint64_t pending = 1);

}  // namespace aut2dot
