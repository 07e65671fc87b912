// Decimal formatting and the writer's handling of write(2)'s results.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "decimal.h"
#include "memory_io.h"
#include "writer.h"

namespace {

TEST(Decimal, Formats) {
    const struct {
        std::uint32_t v;
        const char* text;
    } unsigned_cases[] = {{0, "0"}, {9, "9"}, {10, "10"}, {99, "99"}, {100, "100"}, {12345, "12345"},
                          {1000000000, "1000000000"}, {4294967295, "4294967295"}};
    for (auto c : unsigned_cases) {
        char buf[10];
        EXPECT_EQ(std::string(buf, aut2dot::format_u32(buf, c.v)), c.text);
    }
    const struct {
        std::int32_t v;
        const char* text;
    } signed_cases[] = {{0, "0"}, {-1, "-1"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (auto c : signed_cases) {
        char buf[11];
        EXPECT_EQ(std::string(buf, aut2dot::format_i32(buf, c.v)), c.text);
    }
}

// A write(2) that fails, interrupts or shortens its calls as scripted.
struct scripted_sink {
    std::string written;
    std::vector<long> script;  // per call: -errno, or the most bytes to take
    std::size_t calls = 0;
};

long scripted_write(void* ctx, const void* buf, std::size_t n) {
    auto& s = *static_cast<scripted_sink*>(ctx);
    long step = s.calls < s.script.size() ? s.script[s.calls] : static_cast<long>(n);
    ++s.calls;
    if (step < 0) {
        errno = static_cast<int>(-step);
        return -1;
    }
    n = std::min(n, static_cast<std::size_t>(step));
    s.written.append(static_cast<const char*>(buf), n);
    return static_cast<long>(n);
}

std::string text(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

TEST(Writer, SurvivesShortWritesAndInterruptions) {
    const std::vector<long> scripts[] = {
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {-EINTR, 3, -EINTR, -EINTR, 7, 1},
        {32, -EINTR, 31},
    };
    for (const auto& script : scripts) {
        scripted_sink sink{{}, script};
        char block[32];
        aut2dot::Writer out(scripted_write, &sink, block);
        std::string expected;
        for (int i = 0; i < 20; ++i) {
            out.put(text(static_cast<std::size_t>(i) * 3));
            out.put_u32(4294967295);
            out.put('|');
            expected += text(static_cast<std::size_t>(i) * 3) + "4294967295|";
        }
        out.flush();
        EXPECT_FALSE(out.failed());
        EXPECT_EQ(sink.written, expected);
    }
}

TEST(Writer, FirstFailureStopsAllWriting) {
    for (long error : {long{-ENOSPC}, long{-EIO}, long{-EPIPE}, 0L}) {
        // 0: write(2) accepting nothing must not be retried forever.
        scripted_sink sink{{}, {5, error}};
        char block[32];
        aut2dot::Writer out(scripted_write, &sink, block);
        out.put(text(40));
        EXPECT_TRUE(out.failed()) << error;
        out.put(text(100));
        out.flush();
        EXPECT_TRUE(out.failed());
        EXPECT_EQ(sink.written, text(5));
        EXPECT_EQ(sink.calls, 2u);
    }
}

TEST(Writer, FlushOfNothingWritesNothing) {
    scripted_sink sink{{}, {-EIO}};
    char block[32];
    aut2dot::Writer out(scripted_write, &sink, block);
    out.flush();
    EXPECT_FALSE(out.failed());
    EXPECT_EQ(sink.calls, 0u);
}

}  // namespace
