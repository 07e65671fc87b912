// Transition formulas: prefix notation over t, f, p<number>, !, &, |, i, e.
#pragma once

#include "reader.h"
#include "writer.h"

namespace aut2dot {

// Reads exactly one formula from `in` (leading blanks allowed) and copies it
// to `out` without its blanks, each byte as soon as it is read. Returns 0,
// or 1 after writing its message; what follows the formula stays unread.
int copy_formula(Reader& in, Writer& out, Writer& err);

}  // namespace aut2dot
