// The vector fast path in front of the scalar transition loop: on x86-64
// processors with AVX2 it converts whole transitions a 64-byte window at a
// time and hands everything unusual back to the scalar code, at an exact
// byte. The scalar code stays the definition of the conversion; this path
// only ever writes what the scalar code would have written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reader.h"
#include "vocabulary.h"

// Built in for x86-64 only, unless configured with -DAUT2DOT_VECTOR=OFF;
// vector_path() tells whether it runs.
#if defined(__x86_64__) && !defined(AUT2DOT_NO_VECTOR)
#define AUT2DOT_HAVE_VECTOR 1
#endif

namespace aut2dot {

#if AUT2DOT_HAVE_VECTOR
inline constexpr bool vector_path_built = true;
#else
inline constexpr bool vector_path_built = false;
#endif

// The contract of both entry points below, which the scalar code's reader
// and writer keep:
// - the byte at `limit` is neither blank nor a digit (the reader's
//   sentinel, checked in reader.h), so the loops over blanks and digits
//   need no bound;
// - the vector_overread bytes after `limit` are readable (the reader's
//   padding), for fixed-size copies of numbers that start inside the data;
// - `source` has padded_width readable bytes;
// - the path writes only into [o, o_limit), a transition's window only while
//   vector_edge_room bytes are free and a node statement only while
//   vector_state_room are (vector.cpp checks that neither can write more):
//   an output block smaller than these never sees the vector path.
inline constexpr std::size_t vector_overread = padded_width;
inline constexpr std::size_t vector_edge_room = 128;
inline constexpr std::size_t vector_state_room = 256;
static_assert(Reader::padding >= vector_overread);

// Where the vector path stopped.
// - pending == 0: every edge statement before `p` is complete on the output,
//   which ends at `o`, and `p` stands before the next token of the
//   transition list (blanks may come first): the scalar loop goes on there.
// - pending > 0: `p` is inside a formula whose edge statement is open and
//   whose copy so far ends at `o`; `pending` operands are still to be read.
// - ended: the list's end ("-1") has been read too, and `p` is after it.
struct edges_progress {
    const unsigned char* p;
    char* o;
    std::uint64_t pending;
    bool ended;
};

// Where the vector path stopped converting state records: `states` whole
// records are on the output, which ends at `o`, and
// - unless `open`, `p` stands before the next record (blanks may come
//   first);
// - if `open`, the next record's node statement is on the output too, and
//   `p` and `pending` tell where in its transition list the vector path
//   stopped, as edges_progress does; its state number is the `source_size`
//   digits at `source`, inside the input block.
struct states_progress {
    const unsigned char* p;
    char* o;
    std::uint32_t states;
    bool open = false;
    std::uint64_t pending = 0;
    const char* source = nullptr;
    std::size_t source_size = 0;
};

// Converts transitions of the list at `p` while whole windows fit: the input
// [p, limit) and the output [o, o_limit). `source` holds the source state's
// decimal text padded to padded_width bytes, `source_size` of them
// significant. Only
// canonical, well-formed transitions are converted; the first byte of
// anything else (a list end, an error, a non-canonical number, a block end)
// is left to the scalar code. Call only when vector_path() is true.
edges_progress copy_edges_vector(const unsigned char* p, const unsigned char* limit, char* o, char* o_limit,
                                 const char* source, std::size_t source_size);

// Converts state records from `p`, at most `remaining` of them, while whole
// windows fit, as copy_edges_vector() does transitions. A record whose node
// statement it cannot write is left whole to the scalar code; one whose
// transitions it cannot finish is handed over open.
states_progress copy_states_vector(const unsigned char* p, const unsigned char* limit, char* o, char* o_limit,
                                   std::uint32_t remaining);

// Whether the vector path is used: it is compiled in, the processor has the
// instructions it needs (asked once, on first use), and it is not switched
// off.
bool vector_path();

// Switches the vector path off or back on, for tests that run each path.
void set_vector_path(bool on);

}  // namespace aut2dot
