// Whole conversions with faults injected into read(2) and write(2): EINTR and
// short counts are survived without a trace; the first real failure ends the
// run with its one message and status 1, and the output written is exactly a
// prefix of the full graph: no byte lost, none written twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "automaton.h"
#include "reader.h"
#include "scripted_io.h"
#include "writer.h"

namespace {

// 300 states of 2 transitions, one record a line: a graph much larger than
// the blocks below.
constexpr int states = 300;

std::string automaton() {
    std::string s = std::to_string(states) + " 0\n";
    for (int i = 0; i < states; ++i)
        s += std::to_string(i) + " " + std::to_string(i % 2) + " 7 -1 " + std::to_string(i + 1) + " & p0 ! p12 0 t -1\n";
    return s;
}

// Its graph: three statements per record, one a line.
std::string graph() {
    std::string s = "digraph g {\n";
    for (int i = 0; i < states; ++i) {
        std::string n = std::to_string(i);
        s += n + (i % 2 ? "[style=filled,label=\"" : "[label=\"") + n + "\\n7\"];\n";
        s += n + "->" + std::to_string(i + 1) + "[label=\"&p0!p12\"];\n";
        s += n + "->0[label=\"t\"];\n";
    }
    return s + "}\n";
}

// The size of the graph's first `lines` lines.
std::size_t lines_size(const std::string& text, std::size_t lines) {
    std::size_t end = 0;
    for (; lines != 0 && end < text.size(); --lines) end = text.find('\n', end) + 1;
    return end;
}

struct result {
    std::string out, err;
    int status;
    std::size_t reads, writes;
};

result convert(const std::string& input, std::vector<long> reads, std::vector<long> writes) {
    scripted_source source{input, std::move(reads)};
    scripted_sink sink{{}, std::move(writes)};
    std::string err_text;
    unsigned char in_block[100 + aut2dot::Reader::padding];
    char out_block[128];
    char err_block[256];
    aut2dot::Writer err(aut2dot::write_memory, &err_text, err_block);
    aut2dot::Writer out(scripted_write, &sink, out_block);
    aut2dot::Reader in(scripted_read, &source, in_block, &out);
    int status = aut2dot::run(in, out, err);
    return {sink.written, err_text, status, source.calls, sink.calls};
}

const std::string input = automaton();
const result clean = convert(input, {}, {});

TEST(Faults, CleanRunIsTheReference) {
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.err, "");
    EXPECT_EQ(clean.out, graph());
}

TEST(Faults, InterruptionsAndShortCountsLeaveNoTrace) {
    const struct {
        std::vector<long> reads, writes;
    } scripts[] = {
        {std::vector<long>(40000, 1), {}},
        {{}, std::vector<long>(40000, 1)},
        {std::vector<long>(5000, -EINTR), std::vector<long>(5000, -EINTR)},
        {{-EINTR, 3, -EINTR, 1, 7, -EINTR, 2}, {-EINTR, 5, -EINTR, -EINTR, 1, 100, 3}},
    };
    for (const auto& s : scripts) {
        auto r = convert(input, s.reads, s.writes);
        EXPECT_EQ(r.out, clean.out);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

TEST(Faults, FailedWriteAtAnyCall) {
    for (long error : {long{-ENOSPC}, long{-EIO}, long{-EPIPE}}) {
        for (std::size_t k = 0; k < 20; ++k) {
            SCOPED_TRACE("error " + std::to_string(-error) + " at write " + std::to_string(k));
            std::vector<long> writes(k, 50);  // short writes first, then the failure
            writes.push_back(error);
            auto r = convert(input, {}, writes);
            EXPECT_EQ(r.out, clean.out.substr(0, r.out.size()));
            // Each write before the failure took between 1 and 50 bytes,
            // and all of them stayed written.
            EXPECT_GE(r.out.size(), k);
            EXPECT_LE(r.out.size(), 50 * k);
            EXPECT_EQ(r.writes, k + 1);  // nothing is written after the failure
            EXPECT_EQ(r.err, "error writing output\n");
            EXPECT_EQ(r.status, 1);
            // Reading stops once the failure is known: no more than the
            // blocks it took to produce that much output, and one more.
            EXPECT_LE(r.reads, r.out.size() / 50 + 3);
        }
    }
}

TEST(Faults, FailedReadAtAnyCall) {
    for (long error : {long{-EIO}, long{-EISDIR}, long{-EAGAIN}}) {
        for (std::size_t k = 0; k < 20; ++k) {
            SCOPED_TRACE("error " + std::to_string(-error) + " at read " + std::to_string(k));
            std::vector<long> reads(k, 100);
            reads.push_back(error);
            auto r = convert(input, reads, {});
            EXPECT_EQ(r.out, clean.out.substr(0, r.out.size()));
            // The graph of every record read whole has left, and nothing of
            // the records after the one cut short; nothing at all when no
            // read succeeded. The first read holds the header's line: after
            // it, each line read is one record, three lines of the graph.
            std::string read = input.substr(0, 100 * k);
            auto lines = static_cast<std::size_t>(std::count(read.begin(), read.end(), '\n'));
            if (k == 0) {
                EXPECT_EQ(r.out, "");
            } else {
                EXPECT_GE(r.out.size(), lines_size(clean.out, 1 + 3 * (lines - 1)));
                EXPECT_LE(r.out.size(), lines_size(clean.out, 1 + 3 * lines));
            }
            EXPECT_EQ(r.err, "error reading input\n");
            EXPECT_EQ(r.status, 1);
        }
    }
}

// Even when the input read so far is a complete automaton, a failed read
// is not its end; and a number cut short by one is not written.
TEST(Faults, FailedReadIsNotEndOfInput) {
    const struct {
        std::string input;
        std::vector<long> reads;
        std::string out;
    } cases[] = {
        {"0 0 ", {4, -EIO}, "digraph g {\n}\n"},
        {"0 0", {3, -EIO}, ""},
        {"1 0 0 0 -1 1 p12 -1", {15, -EIO}, "digraph g {\n0[label=\"0\"];\n0->1[label=\"p"},
    };
    for (const auto& c : cases) {
        auto r = convert(c.input, c.reads, {});
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "error reading input\n");
        EXPECT_EQ(r.status, 1);
    }
}

}  // namespace
