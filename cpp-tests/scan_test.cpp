// The "%u" and "%d" conversions: what they accept, what they yield and
// where they leave the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "cases.h"
#include "memory_io.h"
#include "reader.h"
#include "scan.h"

namespace {

struct scan_case {
    std::string input;
    bool ok;
    std::int64_t value;  // when ok
    int next;            // the next byte left unread, or end_of_input
};

template <typename T>
void check(const scan_case& c, bool (*scan)(aut2dot::Reader&, T&)) {
    for (std::size_t block : {1u, 2u, 5u, 4096u}) {
        SCOPED_TRACE(escaped(c.input) + ", block " + std::to_string(block));
        std::string_view rest = c.input;
        std::vector<unsigned char> buf(block + aut2dot::Reader::padding);
        aut2dot::Reader in(aut2dot::read_memory, &rest, buf, nullptr);
        T v{};
        ASSERT_EQ(scan(in, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(static_cast<std::int64_t>(v), c.value);
        }
        EXPECT_EQ(in.peek(), c.next);
    }
}

constexpr int eof = aut2dot::end_of_input;

TEST(Scan, Unsigned) {
    const scan_case cases[] = {
        {"0", true, 0, eof},
        {"  \t\n\v\f\r42 ", true, 42, ' '},
        {"+7x", true, 7, 'x'},
        {"-1-", true, 4294967295, '-'},
        {"-0", true, 0, eof},
        {"007,", true, 7, ','},
        {"4294967295", true, 4294967295, eof},
        {"-4294967295", true, 1, eof},
        {"0000000000000000000004294967295p", true, 4294967295, 'p'},
        // A failure leaves the input after the digits, or after the sign
        // when no digit follows it, or at the first non-blank byte.
        {"4294967296", false, 0, eof},
        {"-4294967296 ", false, 0, ' '},
        {"10000000000x", false, 0, 'x'},
        {"99999999999999999999999-", false, 0, '-'},
        {"", false, 0, eof},
        {"   ", false, 0, eof},
        {" x1", false, 0, 'x'},
        {"- 1", false, 0, ' '},
        {"+-1", false, 0, '-'},
        {"--1", false, 0, '-'},
        {"+", false, 0, eof},
    };
    for (const auto& c : cases) check<std::uint32_t>(c, aut2dot::scan_u32);
}

TEST(Scan, Signed) {
    const scan_case cases[] = {
        {"0", true, 0, eof},
        {" -1 ", true, -1, ' '},
        {"+12t", true, 12, 't'},
        {"2147483647", true, 2147483647, eof},
        {"-2147483648&", true, -2147483648, '&'},
        {"-0002147483648", true, -2147483648, eof},
        {"2147483648", false, 0, eof},
        {"-2147483649,", false, 0, ','},
        {"00004294967295 ", false, 0, ' '},
        {"", false, 0, eof},
        {"-", false, 0, eof},
        {"- 5", false, 0, ' '},
        {"\tp", false, 0, 'p'},
    };
    for (const auto& c : cases) check<std::int32_t>(c, aut2dot::scan_i32);
}

// Bytes made up as they are read: `head`, then `zeros` zeros, then `tail`.
struct zeros_source {
    std::string_view head;
    std::uint64_t zeros;
    std::string_view tail;
};

long read_zeros(void* ctx, void* buf, std::size_t n) {
    auto& s = *static_cast<zeros_source*>(ctx);
    if (!s.head.empty()) return aut2dot::read_memory(&s.head, buf, n);
    if (s.zeros != 0) {
        n = static_cast<std::size_t>(std::min<std::uint64_t>(n, s.zeros));
        std::memset(buf, '0', n);
        s.zeros -= n;
        return static_cast<long>(n);
    }
    return aut2dot::read_memory(&s.tail, buf, n);
}

// 1 followed by 2^32 zeros has 2^32 + 1 significant digits: a 32-bit count
// would wrap to 1 and take the number (its 64-bit value wraps to 0) as 0.
TEST(Scan, DigitRunBeyond4GiB) {
    zeros_source source{"1", std::uint64_t{1} << 32, " 0\n"};
    std::vector<unsigned char> in_buf((1u << 20) + aut2dot::Reader::padding);
    aut2dot::Reader in(read_zeros, &source, in_buf, nullptr);
    std::uint32_t v = 12345;
    EXPECT_FALSE(aut2dot::scan_u32(in, v));
    EXPECT_EQ(in.peek(), ' ');
}

}  // namespace
