// The reader on its own: interrupted and short reads, end of input, and the
// flush of the output before every read.
#include <gtest/gtest.h>

#include <cerrno>
#include <span>
#include <string>
#include <string_view>

#include "automaton.h"
#include "reader.h"
#include "scripted_io.h"
#include "writer.h"

namespace {

// The block holds four bytes of input beside the padding, half of the eight to be read, so the
// reader also has to refill a block it has used up.
TEST(Reader, SurvivesShortReadsAndInterruptions) {
    const std::string input = "ab c\n de";
    // The last script interrupts nine calls before the first byte arrives, so a reader that gave
    // up after a few attempts would see nothing.
    const std::vector<long> scripts[] = {
        std::vector<long>(20, 1),
        {-EINTR, 2, -EINTR, -EINTR, 1, 3},
        {-EINTR, -EINTR, -EINTR, -EINTR, -EINTR, -EINTR, -EINTR, -EINTR, -EINTR},
    };
    for (const auto& script : scripts) {
        scripted_source source{input, script};
        unsigned char block[4 + aut2dot::Reader::padding];
        aut2dot::Reader in(scripted_read, &source, block, nullptr);
        std::string seen;
        // peek_non_blank leaves the byte it returns unread, so without skip the loop would see 'a'
        // for ever.
        for (int c; (c = in.peek_non_blank()) != aut2dot::end_of_input; in.skip()) seen += static_cast<char>(c);
        EXPECT_EQ(seen, "abcde");
        EXPECT_FALSE(in.failed());
    }
}

TEST(Reader, EndOfInputIsSticky) {
    // The first call gives "1" and the second 0 bytes, the end of input. The third entry is for a
    // call that must not come: of the three peeks after skip, only the first may read.
    scripted_source source{"1", {1, 0, 5}};
    unsigned char block[3 + aut2dot::Reader::padding];
    aut2dot::Reader in(scripted_read, &source, block, nullptr);
    EXPECT_EQ(in.peek(), '1');
    in.skip();
    EXPECT_EQ(in.peek(), aut2dot::end_of_input);
    EXPECT_EQ(in.peek_non_blank(), aut2dot::end_of_input);
    EXPECT_EQ(in.peek(), aut2dot::end_of_input);
    EXPECT_EQ(source.calls, 2u);
    EXPECT_FALSE(in.failed());
}

TEST(Reader, ReadErrorEndsTheInputAndIsRemembered) {
    // The byte '2' is still in the source when the second call fails, and a third call would
    // deliver it. A reader that tried again would return it instead of end_of_input.
    scripted_source source{"12", {1, -EIO, 1}};
    unsigned char block[3 + aut2dot::Reader::padding];
    aut2dot::Reader in(scripted_read, &source, block, nullptr);
    EXPECT_EQ(in.peek(), '1');
    in.skip();
    EXPECT_EQ(in.peek(), aut2dot::end_of_input);
    EXPECT_EQ(in.peek(), aut2dot::end_of_input);
    // peek returns the same value for a failure as for a real end, so failed() is what tells them
    // apart.
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(source.calls, 2u);
}

// Whatever has been converted is on its way before the reader waits for
// more input.
TEST(Reader, FlushesTheOutputBeforeEachRead) {
    std::string out_text, err_text;
    // The first 16 bytes end just after "p1 ", whose blank completes the number, so the first
    // transition can be written whole before the second read. That read brings the last 12 bytes,
    // and the third finds the end.
    scripted_source source{"2 0 0 0 -1 1 p1 -1 1 0 -1 -1", {16, 100}, 0, &out_text};
    unsigned char in_block[64 + aut2dot::Reader::padding];
    // Much larger than the whole graph, so the block never fills: text seen in out_text during the
    // run got there by a flush.
    char out_block[4096];
    char err_block[256];
    aut2dot::Writer err(aut2dot::write_memory, &err_text, err_block);
    aut2dot::Writer out(aut2dot::write_memory, &out_text, out_block);
    aut2dot::Reader in(scripted_read, &source, in_block, &out);
    EXPECT_EQ(aut2dot::run(in, out, err), 0);
    ASSERT_EQ(source.seen_at_call.size(), 3u);
    EXPECT_EQ(source.seen_at_call[0], "");
    EXPECT_EQ(source.seen_at_call[1], "digraph g {\n0[label=\"0\"];\n0->1[label=\"p1\"];\n");
    // The two bytes left off are "}\n", written only after the third read has reported the end of
    // input.
    EXPECT_EQ(source.seen_at_call[2], out_text.substr(0, out_text.size() - 2));
}

// Blocks too small for the reader's padding or the writer's fixed-size
// moves are refused where they are handed over.
TEST(Contracts, BlocksTooSmallAreRefused) {
    // This style runs the death test in a freshly started copy of the test program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    unsigned char in_block[aut2dot::Reader::padding + 1];
    char out_block[aut2dot::Writer::min_block];
    std::string_view rest;
    std::string sink;
    // A block of just the padding leaves no room for input; one byte more is the smallest
    // accepted.
    EXPECT_DEATH(aut2dot::Reader(aut2dot::read_memory, &rest, std::span(in_block, aut2dot::Reader::padding), nullptr), "");
    EXPECT_DEATH(aut2dot::Writer(aut2dot::write_memory, &sink, std::span(out_block, aut2dot::Writer::min_block - 1)), "");
    // The smallest blocks allowed work.
    aut2dot::Writer out(aut2dot::write_memory, &sink, out_block);
    aut2dot::Reader in(aut2dot::read_memory, &rest, in_block, &out);
    EXPECT_EQ(in.peek(), aut2dot::end_of_input);
}

}  // namespace
