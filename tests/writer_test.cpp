// Decimal formatting and the writer's handling of write(2)'s results.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "decimal.h"
#include "scripted_io.h"
#include "writer.h"

namespace {

TEST(Decimal, Formats) {
    const struct {
        std::uint32_t v;
        const char* text;
    } unsigned_cases[] = {{0, "0"}, {9, "9"}, {10, "10"}, {99, "99"}, {100, "100"}, {12345, "12345"},
                          {1000000000, "1000000000"}, {4294967295, "4294967295"}};
    for (auto c : unsigned_cases) {
        // Ten bytes is exactly the width of 4294967295, leaving no room for a terminator, so the
        // string must be bounded by what format_u32 returns.
        char buf[10];
        EXPECT_EQ(std::string(buf, aut2dot::format_u32(buf, c.v)), c.text);
    }
    const struct {
        std::int32_t v;
        const char* text;
    } signed_cases[] = {{0, "0"}, {-1, "-1"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (auto c : signed_cases) {
        // One byte more than the unsigned case, for the sign: "-2147483648" fills all 11.
        // INT32_MIN is included because its magnitude does not fit in an int32_t.
        char buf[11];
        EXPECT_EQ(std::string(buf, aut2dot::format_i32(buf, c.v)), c.text);
    }
}

// The repeating alphabet makes most lost, repeated or reordered bytes show up when the output is
// compared.
std::string text(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

TEST(Writer, SurvivesShortWritesAndInterruptions) {
    // Positive entries are short byte counts and negative ones are errno values. The output totals
    // 1550 bytes (1330 of text plus 20 times 11), more than any script accepts, so each run also
    // continues past its script's end.
    const std::vector<long> scripts[] = {
        std::vector<long>(400, 1),
        {-EINTR, 3, -EINTR, -EINTR, 7, 1},
        {64, -EINTR, 63},
    };
    for (const auto& script : scripts) {
        scripted_sink sink{{}, script};
        char block[64];
        aut2dot::Writer out(scripted_write, &sink, block);
        std::string expected;
        for (int i = 0; i < 20; ++i) {
            // Lengths run from 0 to 133, covering an empty put and, from i = 10 (70 bytes),
            // strings larger than the 64-byte block.
            out.put(text(static_cast<std::size_t>(i) * 7));
            out.put_u32(4294967295);
            out.put('|');
            expected += text(static_cast<std::size_t>(i) * 7) + "4294967295|";
        }
        // Bytes may still sit in block until this flush, so the comparison has to follow it.
        out.flush();
        EXPECT_FALSE(out.failed());
        EXPECT_EQ(sink.written, expected);
    }
}

TEST(Writer, FirstFailureStopsAllWriting) {
    // 0: write(2) accepting nothing must not be retried forever.
    for (long error : {long{-ENOSPC}, long{-EIO}, long{-EPIPE}, 0L}) {
        scripted_sink sink{{}, {5, error}};
        char block[64];
        aut2dot::Writer out(scripted_write, &sink, block);
        // 80 bytes cannot fit in the 64-byte block, so the failure must surface here, before any
        // flush.
        out.put(text(80));
        EXPECT_TRUE(out.failed()) << error;
        out.put(text(200));
        out.flush();
        EXPECT_TRUE(out.failed());
        EXPECT_EQ(sink.written, text(5));
        // One call took 5 bytes and one failed; the later put and flush must add none.
        EXPECT_EQ(sink.calls, 2u);
    }
}

TEST(Writer, FlushOfNothingWritesNothing) {
    // The scripted error would expose a stray write through failed() as well as through the call
    // count.
    scripted_sink sink{{}, {-EIO}};
    char block[64];
    aut2dot::Writer out(scripted_write, &sink, block);
    out.flush();
    EXPECT_FALSE(out.failed());
    EXPECT_EQ(sink.calls, 0u);
}

}  // namespace
