// The reader's handling of read(2)'s results, and a whole conversion under
// injected faults on both sides.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "automaton.h"
#include "memory_io.h"
#include "reader.h"
#include "writer.h"

namespace {

const std::string example = "3 7\n0 1 -1 1 t -1\n1 0 0 -1 2 p0 -1\n2 0 1 -1 -1\n";
const std::string example_dot =
    "digraph g {\n0[style=filled,label=\"0\"];\n0->1[label=\"t\"];\n1[label=\"1\\n0\"];\n"
    "1->2[label=\"p0\"];\n2[label=\"2\\n1\"];\n}\n";

// A read(2) over a string that fails, interrupts or shortens its calls as
// scripted, and records what had been written out at each call.
struct scripted_source {
    std::string_view rest;
    std::vector<long> script;  // per call: -errno, or the most bytes to give
    std::size_t calls = 0;
    const std::string* out = nullptr;
    std::vector<std::string> out_at_call;
};

long scripted_read(void* ctx, void* buf, std::size_t n) {
    auto& s = *static_cast<scripted_source*>(ctx);
    if (s.out != nullptr) s.out_at_call.push_back(*s.out);
    long step = s.calls < s.script.size() ? s.script[s.calls] : static_cast<long>(n);
    ++s.calls;
    if (step < 0) {
        errno = static_cast<int>(-step);
        return -1;
    }
    n = std::min(n, static_cast<std::size_t>(step));
    return aut2dot::read_memory(&s.rest, buf, n);
}

struct result {
    std::string out, err;
    int status;
};

result convert_scripted(scripted_source& source, aut2dot::write_fn write = aut2dot::write_memory) {
    result r{{}, {}, -1};
    source.out = &r.out;
    unsigned char in_block[16 + aut2dot::Reader::padding];
    char out_block[64];
    char err_block[256];
    aut2dot::Writer err(aut2dot::write_memory, &r.err, err_block);
    aut2dot::Writer out(write, &r.out, out_block);
    aut2dot::Reader in(scripted_read, &source, in_block, &out);
    r.status = aut2dot::run(in, out, err);
    return r;
}

TEST(Reader, SurvivesShortReadsAndInterruptions) {
    const std::vector<long> scripts[] = {
        std::vector<long>(200, 1),
        {-EINTR, 2, -EINTR, -EINTR, 5, 1, -EINTR, 3},
        {-EINTR, -EINTR, -EINTR, -EINTR, -EINTR, -EINTR, -EINTR, -EINTR, -EINTR},
    };
    for (const auto& script : scripts) {
        scripted_source source{example, script};
        auto r = convert_scripted(source);
        EXPECT_EQ(r.out, example_dot);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

// A failed read ends the input there, and its message replaces whatever the
// truncated input would have caused, even a seemingly complete input.
TEST(Reader, ReadErrorIsNotEndOfInput) {
    const struct {
        std::string input;
        std::vector<long> script;
        std::string out;
    } cases[] = {
        {example, {-EIO}, ""},
        {example, {20, -EIO}, "digraph g {\n0[style=filled,label=\"0\"];\n0->1[label=\"t\"];\n"},
        {"0 0", {3, -EISDIR}, "digraph g {\n}\n"},
    };
    for (const auto& c : cases) {
        scripted_source source{c.input, c.script};
        auto r = convert_scripted(source);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "error reading input\n");
        EXPECT_EQ(r.status, 1);
    }
}

TEST(Reader, EndOfInputIsSticky) {
    scripted_source source{"1", {1, 0, 5}};
    unsigned char block[3 + aut2dot::Reader::padding];
    aut2dot::Reader in(scripted_read, &source, block, nullptr);
    EXPECT_EQ(in.get(), '1');
    EXPECT_EQ(in.get(), aut2dot::end_of_input);
    EXPECT_EQ(in.peek_non_blank(), aut2dot::end_of_input);
    EXPECT_EQ(source.calls, 2u);
    EXPECT_FALSE(in.failed());
}

TEST(Reader, FlushesTheOutputBeforeEachRead) {
    scripted_source source{"2 0 0 0 -1 1 p1 -1 1 0 -1 -1", {16, 100}};
    auto r = convert_scripted(source);
    ASSERT_GE(source.out_at_call.size(), 2u);
    EXPECT_EQ(source.out_at_call[0], "");
    EXPECT_EQ(source.out_at_call[1], "digraph g {\n0[label=\"0\"];\n0->1[label=\"p1\"];\n");
    EXPECT_EQ(r.status, 0);
}

// write(2) failing mid-run: one message, status 1, nothing more read once
// the failure is known, and nothing written after it.
long failing_write(void* ctx, const void* buf, std::size_t n) {
    auto& s = *static_cast<std::string*>(ctx);
    if (s.size() >= 40) {
        errno = ENOSPC;
        return -1;
    }
    n = std::min<std::size_t>(n, 40 - s.size());
    s.append(static_cast<const char*>(buf), n);
    return static_cast<long>(n);
}

TEST(Reader, WriteErrorStopsTheRun) {
    std::string input;
    for (int i = 0; i < 1000; ++i) input += "0 0 -1 1 t -1\n";
    const std::string inputs[] = {"1000 0 " + input, "1000 0 " + input + "x", "2000 0 " + input};
    for (const auto& in : inputs) {
        scripted_source source{in, {}};
        auto r = convert_scripted(source, failing_write);
        EXPECT_EQ(r.err, "error writing output\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out.size(), 40u);
        EXPECT_LT(source.calls, 10u);
    }
}

}  // namespace
