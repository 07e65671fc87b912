// Decimal formatting and the writer's handling of write(2)'s results.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "decimal.h"
#include "scripted_io.h"
#include "writer.h"

namespace {

TEST(Decimal, Formats) {
    // Both sides of every change of length, and the largest value.
    const std::pair<std::uint32_t, std::string> unsigned_cases[] = {
        {0, "0"}, {9, "9"}, {10, "10"}, {99, "99"}, {100, "100"}, {999, "999"}, {1000, "1000"},
        {9999, "9999"}, {10000, "10000"}, {99999, "99999"}, {100000, "100000"}, {999999, "999999"},
        {1000000, "1000000"}, {9999999, "9999999"}, {10000000, "10000000"}, {99999999, "99999999"},
        {100000000, "100000000"}, {999999999, "999999999"}, {1000000000, "1000000000"},
        {12345, "12345"}, {4294967295, "4294967295"},
    };
    for (const auto& [v, text] : unsigned_cases) {
        // Ten bytes are just enough for 4294967295 and leave no room for a terminator, so the
        // string is built from the range between buf and the returned end.
        char buf[10];
        EXPECT_EQ(std::string(buf, aut2dot::format_u32(buf, v)), text);
    }
    const struct {
        std::int32_t v;
        const char* text;
    } signed_cases[] = {{0, "0"}, {-1, "-1"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (auto c : signed_cases) {
        // One byte more than for unsigned values: -2147483648 is a sign and ten digits.
        char buf[11];
        EXPECT_EQ(std::string(buf, aut2dot::format_i32(buf, c.v)), c.text);
    }
}

// The letters cycle, so a lost, repeated or swapped piece shows in a comparison, and a shorter
// text is a prefix of a longer one, which lets text(5) stand for the start of text(80).
std::string text(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

TEST(Writer, SurvivesShortWritesAndInterruptions) {
    // Positive entries are byte counts a call accepts, negative ones the errno it fails with. The
    // loop below puts 1330 letters and 220 other bytes, more than any script accepts, so the sink
    // must keep accepting after its script ends.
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
        // Lengths run from 0 to 133, so pieces are empty, fit the 64-byte block or exceed it.
        for (int i = 0; i < 20; ++i) {
            out.put(text(static_cast<std::size_t>(i) * 7));
            out.put_u32(4294967295);
            out.put('|');
            expected += text(static_cast<std::size_t>(i) * 7) + "4294967295|";
        }
        // The tail may still sit in the block, so the comparison has to wait for this.
        out.flush();
        EXPECT_FALSE(out.failed());
        EXPECT_EQ(sink.written, expected);
    }
}

TEST(Writer, FirstFailureStopsAllWriting) {
    const struct {
        std::vector<long> script;
        std::size_t calls;  // including the failing one
    } cases[] = {
        {{5, -ENOSPC}, 2},
        {{5, -EIO}, 2},
        {{5, -EPIPE}, 2},
        // write(2) accepting nothing must not be retried forever, even just
        // after an interruption.
        {{5, 0}, 2},
        {{5, -EINTR, 0}, 3},
    };
    for (const auto& c : cases) {
        scripted_sink sink{{}, c.script};
        char block[64];
        aut2dot::Writer out(scripted_write, &sink, block);
        // 80 bytes overfill the block, so put itself has to write and meet the failure before any
        // flush.
        out.put(text(80));
        EXPECT_TRUE(out.failed()) << c.script[1];
        // More than a block again: a writer that went on after failing would raise sink.calls.
        out.put(text(200));
        out.flush();
        EXPECT_TRUE(out.failed());
        EXPECT_EQ(sink.written, text(5));
        EXPECT_EQ(sink.calls, c.calls);
    }
}

TEST(Writer, FlushOfNothingWritesNothing) {
    // The first write would fail, so a needless one shows in both checks.
    scripted_sink sink{{}, {-EIO}};
    char block[64];
    aut2dot::Writer out(scripted_write, &sink, block);
    out.flush();
    EXPECT_FALSE(out.failed());
    EXPECT_EQ(sink.calls, 0u);
}

}  // namespace
