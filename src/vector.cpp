#include "vector.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "chars.h"
#include "vocabulary.h"

// The instructions are enabled per function: the rest of the program is
// built for the baseline processor, and nothing here runs unless the
// processor has been asked for AVX2 first.
#if AUT2DOT_HAVE_VECTOR
#include <immintrin.h>

#include "processor.h"
#endif

namespace aut2dot {

#if AUT2DOT_HAVE_VECTOR

namespace {

#define AUT2DOT_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt,lzcnt")))

constexpr std::ptrdiff_t window = 64;

// The most a transition's window can write: the edge opening (its furthest
// fixed-size store: the source's padded copy; the source, "->" and the
// target's padded copy; or both numbers, "->" and "[label=\""), the window's
// formula bytes (numbers are only ever shortened) with the overshoot of
// their fixed-size stores (a padded number copy at most), and the closing.
constexpr std::size_t edge_head = max_u32_digits + dot::arrow.size();
constexpr std::size_t edge_opening = std::max({padded_width, edge_head + padded_width,
                                               edge_head + max_plain_digits + dot::label_open.size()});
static_assert(edge_opening + window + padded_width + dot::statement_close.size() <= vector_edge_room);
constexpr std::ptrdiff_t edge_room = vector_edge_room;

// The most a node statement can write: the state's number twice (nine
// digits at most, each by a padded copy), the filled opening, the tags'
// opening, a window of tags packed with the overshoot of its stores, and the
// closing.
static_assert(2 * max_plain_digits + padded_width + dot::filled_label_open.size() + dot::first_tag.size() + window +
                  padded_width + dot::statement_close.size() <=
              vector_state_room);
constexpr std::ptrdiff_t state_room = vector_state_room;

// One bit per byte of a 64-byte window, for each class of the format, and
// where the formula that starts in it ends.
struct classes {
    std::uint64_t blank;    // the six isspace bytes
    std::uint64_t binary;   // & | i e
    std::uint64_t operand;  // t f p
    std::uint64_t prop;     // p
    std::uint64_t digit;    // 0-9
    std::uint64_t known;    // any of these, or !
    // Bit i set when the operands and binary operators of bytes 0..i leave
    // `pending` operands read: the formula ends at the first.
    std::uint64_t ends;
};

// A class of bytes with distinct low nibbles, by one table lookup: pshufb
// picks, for each byte, the class's member with the same low nibble, and the
// byte is in the class exactly when it equals that member. Nibbles with no
// member hold a byte of another low nibble, which can never be equal, and
// pshufb gives 0 for bytes from 0x80 up, which are not equal to 0 either.
AUT2DOT_AVX2 inline __m256i member(__m256i x, __m256i table) { return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, x), x); }

// The table for `member`, both lanes alike: entry n is the member whose low
// nibble is n, or n ^ 1 (a byte whose low nibble is not n). `exact` tells
// that no two members share a low nibble and none is from 0x80 up.
struct nibble_table {
    alignas(32) unsigned char entries[32];
    bool exact = true;
};

constexpr nibble_table table_of(std::initializer_list<std::string_view> members) {
    nibble_table t{};
    for (unsigned n = 0; n < 16; ++n) t.entries[n] = t.entries[n + 16] = static_cast<unsigned char>(n ^ 1);
    unsigned taken = 0;
    for (std::string_view part : members) {
        for (char c : part) {
            auto m = static_cast<unsigned char>(c);
            unsigned n = m & 15u;
            t.exact = t.exact && (taken >> n & 1) == 0 && m < 0x80;
            taken |= 1u << n;
            t.entries[n] = t.entries[n + 16] = m;
        }
    }
    return t;
}

constexpr nibble_table blank_table = table_of({blanks});
constexpr nibble_table binary_table = table_of({binary_operators});
constexpr nibble_table operand_table = table_of({constants, {&proposition_letter, 1}});
constexpr nibble_table digit_table = table_of({decimal_digits});
static_assert(blank_table.exact && binary_table.exact && operand_table.exact && digit_table.exact,
              "each class is found by one nibble lookup");

// A byte in all 32 places, for the comparisons with one byte.
constexpr nibble_table splat(unsigned char c) {
    nibble_table t{};
    for (auto& e : t.entries) e = c;
    return t;
}

constexpr nibble_table props = splat(static_cast<unsigned char>(proposition_letter));
static_assert(unary_operators.size() == 1, "the unary operators are found by one comparison");
constexpr nibble_table bangs = splat(static_cast<unsigned char>(unary_operators[0]));
constexpr nibble_table zeros = splat('0');
// Ten digits can be out of range only from the first digit of the largest
// value up: below it they are in range.
constexpr nibble_table below_first_of_max = splat(static_cast<unsigned char>(max_signed_text[0] - 1));
static_assert(dot::tag_separator.size() == 1, "the blanks between tags become separators in place");
constexpr nibble_table separators = splat(static_cast<unsigned char>(dot::tag_separator[0]));
constexpr nibble_table last_of_lane = splat(15);

AUT2DOT_AVX2 inline __m256i load(const nibble_table& t) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(t.entries));
}

AUT2DOT_AVX2 inline __m256i is(__m256i x, const nibble_table& c) { return _mm256_cmpeq_epi8(x, load(c)); }

AUT2DOT_AVX2 inline std::uint64_t bits(__m256i low, __m256i high) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

// Running sums of bytes within each 16-byte lane: four shift-and-add steps.
AUT2DOT_AVX2 inline __m256i lane_sums(__m256i x) {
    x = _mm256_add_epi8(x, _mm256_slli_si256(x, 1));
    x = _mm256_add_epi8(x, _mm256_slli_si256(x, 2));
    x = _mm256_add_epi8(x, _mm256_slli_si256(x, 4));
    return _mm256_add_epi8(x, _mm256_slli_si256(x, 8));
}

// The last byte of each lane, broadcast across that lane.
AUT2DOT_AVX2 inline __m256i lane_totals(__m256i sums) { return _mm256_shuffle_epi8(sums, load(last_of_lane)); }

// Running sums of the 32 bytes: the low lane's total carried into the high
// lane (permute2x128 0x08: high = low lane, low = zero).
AUT2DOT_AVX2 inline __m256i running_sums(__m256i x) {
    __m256i sums = lane_sums(x);
    __m256i totals = lane_totals(sums);
    return _mm256_add_epi8(sums, _mm256_permute2x128_si256(totals, totals, 0x08));
}

// Classifies the 64 bytes at q, which the caller keeps inside the data, and
// finds where a formula with `pending` operands to read ends in them. The
// count of operands read changes by one at each operand or binary operator,
// so with fewer than 64 pending its running sums fit in a byte.
AUT2DOT_AVX2 inline classes classify(const unsigned char* q, std::int64_t pending) {
    const __m256i blank = load(blank_table), binary = load(binary_table), operand = load(operand_table);
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32));
    __m256i blank_a = member(a, blank), blank_b = member(b, blank);
    __m256i binary_a = member(a, binary), binary_b = member(b, binary);
    __m256i operand_a = member(a, operand), operand_b = member(b, operand);
    classes c;
    c.blank = bits(blank_a, blank_b);
    c.binary = bits(binary_a, binary_b);
    c.operand = bits(operand_a, operand_b);
    c.prop = bits(is(a, props), is(b, props));
    c.digit = bits(member(a, load(digit_table)), member(b, load(digit_table)));
    c.known = c.blank | c.binary | c.operand | c.digit | bits(is(a, bangs), is(b, bangs));
    c.ends = 0;
    if (pending < 64) {
        // Compare results are -1 where true: operand - binary is -1 at an
        // operand, +1 at a binary operator, 0 elsewhere.
        __m256i sums_a = running_sums(_mm256_sub_epi8(operand_a, binary_a));
        __m256i sums_b = running_sums(_mm256_sub_epi8(operand_b, binary_b));
        // Carry the first half's total (its byte 31) into the second.
        __m256i high = _mm256_permute2x128_si256(sums_a, sums_a, 0x11);
        sums_b = _mm256_add_epi8(sums_b, lane_totals(high));
        __m256i target = _mm256_set1_epi8(static_cast<char>(-pending));
        c.ends = bits(_mm256_cmpeq_epi8(sums_a, target), _mm256_cmpeq_epi8(sums_b, target));
    }
    return c;
}

// The lowest set bit of a mask, or 64 when there is none: tzcnt is defined
// for 0, unlike ctz.
AUT2DOT_AVX2 inline unsigned lowest(std::uint64_t mask) { return static_cast<unsigned>(_tzcnt_u64(mask)); }

// Just after the highest set bit of a mask, or 0 when there is none (lzcnt
// gives 64 for 0).
AUT2DOT_AVX2 inline unsigned above_highest(std::uint64_t mask) { return 64 - static_cast<unsigned>(_lzcnt_u64(mask)); }

// The length of the run of set bits at the bottom of a mask: 0 to 64.
AUT2DOT_AVX2 inline unsigned low_run(std::uint64_t mask) { return lowest(~mask); }

// The bits below n, 0 <= n <= 64: bzhi keeps the whole mask for 64, where a
// shift by 64 would be undefined.
AUT2DOT_AVX2 inline std::uint64_t below(unsigned n) { return _bzhi_u64(~std::uint64_t{0}, n); }

// The bits [from, to) of a mask, 0 <= from <= to <= 64.
AUT2DOT_AVX2 inline std::uint64_t span(unsigned from, unsigned to) { return below(to) & ~below(from); }

// The digits of the largest proposition number, the longest text a number
// in range can have.
constexpr unsigned ten = max_signed_text.size();
static_assert(ten == 10 && ten == max_u32_digits && ten == max_plain_digits + 1,
              "runs_of_ten and beyond_int32 are written for ten digits, and a run of ten is not plain");

// Bit s set when bits s..s+9 of a mask are all set: for the digits, where
// a run of ten digits or more starts.
AUT2DOT_AVX2 inline std::uint64_t runs_of_ten(std::uint64_t m) {
    std::uint64_t two = m & m >> 1, four = two & two >> 2, eight = four & four >> 4;
    return eight & m >> 8 & m >> 9;
}

// Bytes as a big-endian integer.
constexpr std::uint64_t big_endian(std::string_view bytes) {
    std::uint64_t v = 0;
    for (char c : bytes) v = v << 8 | static_cast<unsigned char>(c);
    return v;
}

// The text of the largest value in two parts, 8 digits and 2.
constexpr std::uint64_t max_high = big_endian(max_signed_text.substr(0, 8));
constexpr auto max_low = static_cast<std::uint16_t>(big_endian(max_signed_text.substr(8)));
// The largest magnitude of a negative one is one more: its last digit.
static_assert(max_signed_text.back() != '9' && max_negated_signed == max_signed + 1);

// Whether the ten digits at d spell a number beyond max_signed, or beyond
// max_negated_signed when it is `negative`: the digits as big-endian
// integers compare as the text does (x86-64 is little-endian, hence the byte
// swaps), and equal lengths compare as the numbers do.
inline bool beyond_int32(const unsigned char* d, bool negative = false) {
    std::uint64_t high;
    std::uint16_t low;
    std::memcpy(&high, d, 8);
    std::memcpy(&low, d + 8, 2);
    const std::uint16_t limit_low = static_cast<std::uint16_t>(max_low + negative);
    high = __builtin_bswap64(high);
    return high > max_high || (high == max_high && __builtin_bswap16(low) > limit_low);
}

// The number after the "p" at byte i of the window at q, as the scalar
// reader converts it: blanks, an optional sign and a run of digits, whose
// end must lie inside the window. Writes "p" and the number's canonical
// text to o (fixed-size moves, overwritten by the next piece) and returns
// where the run ends; returns 0, writing nothing, for anything the scalar
// code must see: no digit after the sign, a run reaching the window's end,
// or a value out of range. Called for a "p" before byte 63 only.
AUT2DOT_AVX2 inline unsigned copy_proposition(const classes& c, const unsigned char* q, unsigned i, char*& o) {
    unsigned j = i + 1;
    j += low_run(c.blank >> j);
    if (j >= 63) return 0;  // no room for a digit after the blanks
    bool negative = q[j] == '-';
    j += negative || q[j] == '+';
    unsigned end = j + low_run(c.digit >> j);  // j <= 63
    if (end == j || end >= 64) return 0;
    while (q[j] == '0' && j + 1 < end) ++j;  // leading zeros, down to the last digit
    unsigned n = end - j;
    if (n > ten || (n == ten && beyond_int32(q + j, negative))) return 0;
    o[0] = proposition_letter;
    o[1] = '-';
    o += 1 + (negative && q[j] != '0');  // a zero has no sign
    std::memcpy(o, q + j, padded_width);  // inside the window and the reader's padding
    o += n;
    return end;
}

// The first byte of the formula bytes `r` of the window at q from which the
// scalar reader would not copy the input unchanged, or 64: a byte outside
// the syntax, a digit after neither a "p" nor a digit, or a "p" whose number
// is not its own canonical text (a sign, a blank or a leading zero before
// its digits, more than ten digits, or ten beyond 2147483647). Up to there
// the formula can be copied as it stands.
AUT2DOT_AVX2 inline unsigned first_flaw(const classes& c, std::uint64_t r, const unsigned char* q) {
    std::uint64_t p = c.prop & r & ~(std::uint64_t{1} << 63);  // a "p" at 63 has its number in the next window
    // The lowest of all the flaws' positions is the lowest bit of their union.
    std::uint64_t flaws = (~c.known & r) | (c.digit & r & ~((c.prop | c.digit) << 1)) |
                          (p & ~(c.digit >> 1));  // p, then no digit
    // Numbers of two digits or more are rare in most automata: only they
    // can have a leading zero or be out of range.
    std::uint64_t long_numbers = p & c.digit >> 1 & c.digit >> 2;
    if (long_numbers == 0) return lowest(flaws);
    // A second look at the window's bytes: its zeros, for leading zeros,
    // and its digits above 1, the only first digits with which ten digits
    // can be beyond 2147483647.
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32));
    std::uint64_t zero = bits(is(a, zeros), is(b, zeros));
    std::uint64_t high = bits(_mm256_cmpgt_epi8(a, load(below_first_of_max)),
                              _mm256_cmpgt_epi8(b, load(below_first_of_max)));
    flaws |= long_numbers & zero >> 1;
    // Runs of ten digits or more after a "p": bit s of `ten` tells that bytes
    // s..s+9 are all digits. A run reaching the window's end is judged in
    // the next window: a copy never takes a number it has not seen end (the
    // formula cannot end before it, and no cut falls after its "p"). Ten
    // digits are in range up to 2147483647 (equal lengths compare as text);
    // eleven never are. A flawed run's flaw is its "p", at s - 1.
    std::uint64_t tens = runs_of_ten(c.digit) & (p << 1) & below(window - ten);
    std::uint64_t beyond = tens & c.digit >> ten;
    for (std::uint64_t n = tens & ~beyond & high; n != 0; n &= n - 1) {
        unsigned s = lowest(n);
        if (beyond_int32(q + s)) beyond |= std::uint64_t{1} << s;
    }
    return std::min(lowest(flaws), lowest(beyond >> 1));
}

// For each 8-bit mask, the pshufb pattern that moves the bytes whose bits
// are set to the front, in order (0x80 zeroes the rest), as the low half of
// a 16-byte pattern, and the same for the high half (indices 8 to 15).
struct packing_patterns {
    std::array<std::array<unsigned char, 8>, 256> low, high;
};

constexpr packing_patterns packing = [] {
    packing_patterns t{};
    for (unsigned m = 0; m < 256; ++m) {
        unsigned n = 0;
        for (unsigned i = 0; i < 8; ++i) {
            if (m >> i & 1) {
                t.low[m][n] = static_cast<unsigned char>(i);
                t.high[m][n++] = static_cast<unsigned char>(i + 8);
            }
        }
        for (; n < 8; ++n) t.low[m][n] = t.high[m][n] = 0x80;
    }
    return t;
}();

// Writes the bytes of the window at q whose bits are set in `keep` to o, in
// order, and returns the end of the copy. Each 16-byte group is packed by
// one pshufb into its two halves, stored 8 bytes each: the bytes past the
// kept ones are overwritten by the next half or piece, and the caller
// checked the room for the overshoot. All four groups are packed, whatever
// the mask: a group with nothing to keep stores 8 bytes that the next piece
// overwrites, which costs less than the branches that would skip it. With
// `groups` below 4, only the first ones: for a mask known to be empty above.
template <unsigned groups = 4>
AUT2DOT_AVX2 inline char* pack(const unsigned char* q, std::uint64_t keep, char* o) {
    for (unsigned g = 0; g < groups; ++g) {
        unsigned m = static_cast<unsigned>(keep >> (16 * g));
        unsigned low = m & 0xff, high = m >> 8 & 0xff;
        __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * g));
        // The two halves of the pattern by two 8-byte loads, the second by
        // movhpd into the high half (no alignment needed).
        __m128d low_half = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(packing.low[low].data())));
        __m128i order = _mm_castpd_si128(_mm_loadh_pd(low_half, reinterpret_cast<const double*>(packing.high[high].data())));
        __m128i packed = _mm_shuffle_epi8(group, order);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), packed);
        o += __builtin_popcount(low);
        // The high 8 bytes by movhps, which needs no alignment (the storeh_pd
        // intrinsic is, in some compilers, a store of a double through the
        // pointer, which would have to be aligned).
        _mm_storeh_pi(reinterpret_cast<__m64*>(o), _mm_castsi128_ps(packed));
        o += __builtin_popcount(high);
    }
    return o;
}

// Where a formula whose bytes in the window `c` begin at `from` ends there:
// at the first operand that leaves no operand to read (classify() has the
// running count), `last`, or after the number of a "p", whose end must be
// seen inside the window; `ends` false when it goes on past the window.
struct formula_end {
    unsigned last, end;
    bool ends;
};

AUT2DOT_AVX2 inline __attribute__((always_inline)) formula_end find_formula_end(const classes& c, unsigned from) {
    unsigned last = lowest(c.ends & span(from, 64));
    if (last >= 64) return {last, last, false};
    if ((c.prop >> last & 1) == 0) return {last, last + 1, true};
    // Two shifts: one by last + 1 would be undefined at 63.
    std::uint64_t after = ~c.digit >> last >> 1;
    if (after == 0) return {last, 64, false};
    return {last, last + 1 + lowest(after), true};
}

// How the copy of a transition's formula ended: done, `q` at the next
// token; or handed over inside the formula, `q` at the start of the window
// not taken, with the operands still `pending`; or, when nothing of its
// first window could be taken, handed over before the transition (`q`
// null).
struct formula_progress {
    const unsigned char* q;
    char* o;
    std::uint64_t pending;
    bool done;
};

// A transition's formula, from byte `from` of the window `c` loaded at `q`,
// copied a window at a time.
AUT2DOT_AVX2 inline __attribute__((always_inline)) formula_progress
copy_formula_avx2(const unsigned char* q, classes c, unsigned from, char* o, const unsigned char* limit, char* o_limit) {
    std::int64_t pending = 1;
    for (bool first_window = true;; first_window = false) {
        formula_end e = find_formula_end(c, from);
        unsigned first = from;
        unsigned flaw = first_flaw(c, span(first, e.end), q);
        // A "p" whose number is not its own canonical text, but in range and
        // inside the window, is copied as the scalar code writes it; the
        // formula goes on after its digits, or ends there if it was the last
        // operand. The bytes it skips (blanks, a sign, digits) leave the
        // running count and `ends` as they were.
        while (flaw < e.end && q[flaw] == 'p') {
            char* at = pack(q, ~c.blank & span(first, flaw), o);
            unsigned after = copy_proposition(c, q, flaw, at);
            if (after == 0) break;
            o = at;
            first = after;
            if (flaw == e.last) {
                e.ends = true;
                e.end = after;
            }
            flaw = first_flaw(c, span(first, e.end), q);
        }
        if (e.ends && flaw >= e.end) {
            o = pack(q, ~c.blank & span(first, e.end), o);
            std::memcpy(o, dot::statement_close.data(), dot::statement_close.size());
            o += dot::statement_close.size();
            // The next token from the same window's masks: the first
            // non-blank after the formula, or the window's end when only
            // blanks follow it there.
            return {q + lowest(~c.blank & span(e.end, 64)), o, 0, true};
        }
        // The formula goes on past this window, or past its first flaw: take
        // it up to just after its last blank, operator or constant before
        // either (and before byte 63), or else just after the last number
        // copied above, so that no "p" or number is cut, and go on from there.
        std::uint64_t cuts = c.known & ~(c.prop | c.digit) & span(first, std::min(flaw, 63u));
        unsigned cut = std::max(above_highest(cuts), first);  // the cuts lie after first
        if (cut == from) return {first_window ? nullptr : q, o, static_cast<std::uint64_t>(pending), false};
        o = pack(q, ~c.blank & span(first, cut), o);
        std::uint64_t taken = span(from, cut);
        pending += __builtin_popcountll(c.binary & taken) - __builtin_popcountll(c.operand & taken);
        q += cut;
        from = 0;
        if (flaw < 64 || limit - q < window || o_limit - o < edge_room) return {q, o, static_cast<std::uint64_t>(pending), false};
        c = classify(q, pending);
    }
}

// Inlined into the record loop below: a call for each record would rebuild
// the constants and save the registers each time.
AUT2DOT_AVX2 inline __attribute__((always_inline)) edges_progress
copy_edges_avx2(const unsigned char* p, const unsigned char* limit, char* o, char* o_limit, const char* source,
                std::size_t source_size) {
    // Each edge statement opens with the source and "->", written with one
    // padded move.
    static_assert(edge_head <= padded_width);
    char head[padded_width];
    std::memcpy(head, source, padded_width);
    std::memcpy(head + source_size, dot::arrow.data(), dot::arrow.size());
    const std::size_t head_size = source_size + dot::arrow.size();
    for (;;) {
        while (is_space(*p)) ++p;  // the sentinel stops it
        // The list's end as the format writes it, "-1" and no more digits;
        // any other "-" is the scalar code's.
        if (*p == list_end_sign) {
            if (limit - p > 2 && p[1] == list_end[1] && !is_digit(p[2])) return {p + 2, o, 0, true};
            return {p, o, 0, false};
        }
        // One window per transition, loaded at the target's first digit.
        if (limit - p < window || o_limit - o < edge_room) return {p, o, 0, false};
        classes c = classify(p, 1);
        unsigned target = low_run(c.digit);
        // A plain number, without a leading zero: its own canonical text, and
        // in range (target - 1 wraps for none).
        if (target - 1 >= max_plain_digits || (target > 1 && *p == '0')) return {p, o, 0, false};
        char* start = o;
        // Fixed-size moves, each overwritten by the next piece.
        std::memcpy(o, head, padded_width);
        o += head_size;
        std::memcpy(o, p, padded_width);
        o += target;
        std::memcpy(o, dot::label_open.data(), dot::label_open.size());
        o += dot::label_open.size();
        formula_progress f = copy_formula_avx2(p, c, target, o, limit, o_limit);
        if (f.done) {
            p = f.q;
            o = f.o;
            continue;
        }
        // Handed over: before the transition, with nothing of it written, or
        // inside its formula.
        if (f.q == nullptr) return {p, start, 0, false};
        return {f.q, f.o, f.pending, false};
    }
}

// The entry from the scalar transition loop, which is built for the
// baseline processor and so cannot have the above inlined.
AUT2DOT_AVX2 edges_progress copy_edges_avx2_entry(const unsigned char* p, const unsigned char* limit, char* o,
                                                  char* o_limit, const char* source, std::size_t source_size) {
    return copy_edges_avx2(p, limit, o, o_limit, source, source_size);
}

// State records: the node statement, then the transitions through
// copy_edges_avx2, up to the list's end. A record whose node statement
// cannot be finished here is taken back and left whole to the scalar code;
// one whose transitions cannot be is handed over open.
AUT2DOT_AVX2 states_progress copy_states_avx2(const unsigned char* p, const unsigned char* limit, char* o,
                                              char* o_limit, std::uint32_t remaining) {
    std::uint32_t done = 0;
    while (done < remaining) {
        while (is_space(*p)) ++p;  // the sentinel stops it
        if (limit - p < window || o_limit - o < state_room) break;
        const unsigned char* q = p;
        classes c = classify(q, window);  // no formula starts here
        // The state number: a plain number, no leading zero.
        unsigned n = low_run(c.digit);
        if (n == 0 || n > max_plain_digits || (n > 1 && q[0] == '0')) break;
        // Blanks, then a flag of 0 or 1 with a blank after it.
        std::uint64_t after = ~c.blank & span(n, 64);
        if (after == 0) break;
        unsigned f = static_cast<unsigned>(__builtin_ctzll(after));
        if (f == n || f > 62 || (q[f] != '0' && q[f] != '1') || (c.blank >> (f + 1) & 1) == 0) break;
        char* start = o;
        // Fixed-size moves from the input, each overwritten by the next
        // piece: the reader's padding keeps a 16-byte read that starts
        // inside the data in bounds.
        std::memcpy(o, q, padded_width);
        o += n;
        if (q[f] == '1') {
            std::memcpy(o, dot::filled_label_open.data(), dot::filled_label_open.size());
            o += dot::filled_label_open.size();
        } else {
            std::memcpy(o, dot::label_open.data(), dot::label_open.size());
            o += dot::label_open.size();
        }
        std::memcpy(o, q, padded_width);
        o += n;
        // The tags up to "-1", found by masks rather than a loop over them
        // (their count varies from record to record, which a branch would
        // guess wrong): a token starts at a non-blank after a blank, and the
        // first one that is not a number must be the list's end.
        std::uint64_t tokens = ~c.blank & c.blank << 1 & span(f + 1, 64);
        unsigned t = lowest(tokens & ~c.digit);
        if (t >= 62 || q[t] != list_end[0] || q[t + 1] != list_end[1] || (c.digit >> (t + 2) & 1) != 0)
            return {p, start, done};
        // Before it, only plain numbers: digits and blanks only, no leading
        // zero and at most nine digits, copied as they stand.
        std::uint64_t list = span(f + 1, t);
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32));
        std::uint64_t zero = bits(is(a, zeros), is(b, zeros));
        std::uint64_t tags = c.digit & list;
        if ((~c.blank & ~tags & list) != 0 || (tokens & zero & c.digit >> 1 & list) != 0 ||
            (runs_of_ten(c.digit) & list) != 0)
            return {p, start, done};
        // "\n" before the first tag and "," before the others: the byte
        // after each digit is kept too, which adds the blank after each tag
        // (the list ends in one, before "-1"); the blanks become ",", and the
        // last of them is overwritten by the closing.
        unsigned listed = tags != 0;
        std::memcpy(o, dot::first_tag.data(), dot::first_tag.size());
        o += dot::first_tag.size() * listed;
        alignas(32) unsigned char with_commas[window];
        const __m256i comma = load(separators);
        const __m256i blank = load(blank_table);
        _mm256_store_si256(reinterpret_cast<__m256i*>(with_commas), _mm256_blendv_epi8(a, comma, member(a, blank)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(with_commas + 32), _mm256_blendv_epi8(b, comma, member(b, blank)));
        // Most lists end in the first half of the window.
        std::uint64_t kept = tags | tags << 1;
        o = (t < 32 ? pack<2>(with_commas, kept, o) : pack(with_commas, kept, o)) - listed;  // the last separator
        std::memcpy(o, dot::statement_close.data(), dot::statement_close.size());
        o += dot::statement_close.size();
        // The transitions from the first non-blank after "-1", found as
        // after a formula.
        const unsigned char* next = q + lowest(~c.blank & span(t + 2, 64));
        edges_progress e = copy_edges_avx2(next, limit, o, o_limit, reinterpret_cast<const char*>(q), n);
        // Unless the list ended, the record stays open for the scalar code.
        if (!e.ended) return {e.p, e.o, done, true, e.pending, reinterpret_cast<const char*>(q), n};
        p = e.p;
        o = e.o;
        ++done;
    }
    return {p, o, done};
}

// What the vector path needs, asked of the processor (processor.cpp).
bool processor_has_avx2() { return vector_instructions_usable(ask_processor()); }

int usable = -1;  // unknown until first asked: nothing runs at start-up

}  // namespace

edges_progress copy_edges_vector(const unsigned char* p, const unsigned char* limit, char* o, char* o_limit,
                                 const char* source, std::size_t source_size) {
    return copy_edges_avx2_entry(p, limit, o, o_limit, source, source_size);
}

states_progress copy_states_vector(const unsigned char* p, const unsigned char* limit, char* o, char* o_limit,
                                   std::uint32_t remaining) {
    return copy_states_avx2(p, limit, o, o_limit, remaining);
}

bool vector_path() {
    if (usable < 0) usable = processor_has_avx2() ? 1 : 0;
    return usable == 1;
}

void set_vector_path(bool on) { usable = on && processor_has_avx2() ? 1 : 0; }

#else

edges_progress copy_edges_vector(const unsigned char* p, const unsigned char*, char* o, char*, const char*,
                                 std::size_t) {
    return {p, o, 0, false};
}

states_progress copy_states_vector(const unsigned char* p, const unsigned char*, char* o, char*, std::uint32_t) {
    return {p, o, 0};
}

bool vector_path() { return false; }

void set_vector_path(bool) {}

#endif

}  // namespace aut2dot
