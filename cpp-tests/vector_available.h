// Whether the vector path can run here, for the tests that compare it with
// the scalar code: where it cannot, they would compare the scalar code with
// itself, so they skip instead, saying why.
#pragma once

#include "vector.h"

// Switches the vector path on and returns null, or returns why it cannot run.
inline const char* no_vector_path() {
    aut2dot::set_vector_path(true);
    if (aut2dot::vector_path()) return nullptr;
    if (!aut2dot::vector_path_built)
        return "built without the vector path (not x86-64, or -DAUT2DOT_VECTOR=OFF): nothing to compare";
    return "this processor lacks AVX2 or the bit instructions used with it: nothing to compare";
}
