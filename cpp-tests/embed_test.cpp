// The embedders' entry point (the viewer's converter): the conversion table
// through it, with where reading stopped, one buffer reused for inputs of
// different sizes, and its buffers' contract when memory runs out.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "cases.h"
#include "embed.h"

namespace {

struct embedded {
    std::string out, err;
    int status;
    std::size_t stop;
};

embedded convert(const std::string& input) {
    unsigned char* buffer = aut2dot_input(input.size());
    EXPECT_NE(buffer, nullptr);
    if (!input.empty()) std::memcpy(buffer, input.data(), input.size());
    int status = aut2dot_convert(buffer, input.size());
    return {std::string(aut2dot_output(), aut2dot_output_size()),
            std::string(aut2dot_messages(), aut2dot_messages_size()), status, aut2dot_stop()};
}

TEST(Embed, EveryConversionCase) {
    for (const auto& c : conversion_cases()) {
        SCOPED_TRACE(std::string(c.name) + ", input " + escaped(c.input));
        auto r = convert(c.input);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.stop, c.status == 0 ? SIZE_MAX : stop_offset(c));
    }
}

// The header's second number, as "%u" reads it, once the header is read;
// 0 when it is not, also after a conversion that read one.
TEST(Embed, HeaderSetCount) {
    struct row {
        const char* input;
        std::uint32_t sets;
    };
    const row rows[] = {
        {"3 7\n0 1 -1 1 t -1\n1 0 0 -1 2 p0 -1\n2 0 1 -1 -1\n", 7},
        {" \t\n0\v\f\r2 ", 2},
        {"0 +007", 7},
        {"0 -0", 0},
        {"0 -7", 4294967289u},
        {"0 -4294967295", 1},
        {"0 4294967295", 4294967295u},
        {"0 0000000000004294967295", 4294967295u},
        {"1 3 0 2 -1 -1", 3},  // read, though the record then fails
        {"0 5 x", 5},
        {"0 4294967296", 0},
        {"0 99999999999", 0},
        {"0", 0},
        {"", 0},
        {"0 x", 0},
        {"0 - 1", 0},
        {"x 3", 0},
        {"0 +-1", 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(escaped(r.input));
        convert("0 9");
        convert(r.input);
        EXPECT_EQ(aut2dot_sets(), r.sets);
    }
}

TEST(Embed, OutputLargerThanItsBlocks) {
    std::string input = "20000 0\n", dot = "digraph g {\n";
    for (int i = 0; i < 20000; ++i) {
        std::string n = std::to_string(i);
        input += n + " 0 -1 " + n + " & p0 ! p1 -1\n";
        dot += n + "[label=\"" + n + "\"];\n" + n + "->" + n + "[label=\"&p0!p1\"];\n";
    }
    auto r = convert(input);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == dot + "}\n");
    // A smaller input after a larger one sees none of it.
    r = convert("0 0 x");
    EXPECT_EQ(r.out, "digraph g {\n}\n");
    EXPECT_EQ(r.err, "extraneous non-whitespace data at end of input\n");
    EXPECT_EQ(r.stop, 4u);
}

// An allocator for the tests: realloc that remembers the size of every
// block it handed out, and refuses, as memory running out, every request
// above `largest`.
struct test_allocator {
    std::map<std::uintptr_t, std::size_t> sizes;  // by address
    std::size_t largest = SIZE_MAX;
};
test_allocator allocations;

void* test_realloc(void* data, std::size_t size) {
    if (size > allocations.largest) {
        errno = EINTR;  // left by anything before: not to be taken for an interrupted write
        return nullptr;
    }
    auto old = reinterpret_cast<std::uintptr_t>(data);
    void* grown = std::realloc(data, size);
    if (grown != nullptr) {
        allocations.sizes.erase(old);
        allocations.sizes[reinterpret_cast<std::uintptr_t>(grown)] = size;
    }
    return grown;
}

// Installs test_realloc for a scope; blocks the C library's realloc gave
// before it are not known to it (known_size() 0).
struct with_test_allocator {
    explicit with_test_allocator(std::size_t largest = SIZE_MAX) {
        allocations.largest = largest;
        aut2dot::set_embed_allocator(test_realloc);
    }
    ~with_test_allocator() {
        allocations.largest = SIZE_MAX;
        aut2dot::set_embed_allocator(nullptr);
    }
};

// The bytes the test allocator knows `buffer` to hold: 0 for a block it did
// not hand out.
std::size_t known_size(const unsigned char* buffer) {
    auto i = allocations.sizes.find(reinterpret_cast<std::uintptr_t>(buffer));
    return i == allocations.sizes.end() ? 0 : i->second;
}

// In this order, as the first calls of the process (each test is a process
// of its own under ctest): a buffer even for nothing, then inputs that
// outgrow it, each with room for its whole size, and requests that cannot be
// met, after which the buffer still serves the next ordinary size.
TEST(Embed, InputBufferGrowsAndSurvivesFailures) {
    struct row {
        std::size_t size;
        bool given;
        std::size_t largest = SIZE_MAX;  // what the allocator grants
    };
    const row rows[] = {
        {0, true},
        {1, true},
        {0, true},
        {65536, true, 0},  // the room there is, with none to be had
        {65537, true},
        {1 << 20, true},
        {100, true},
        {(1 << 22) + 1, false, 1 << 22},  // more than the allocator grants
        {(1 << 20) + 1, true},
        {SIZE_MAX, false},                // more than any object
        {SIZE_MAX / 2 + 2, false},
        {static_cast<std::size_t>(PTRDIFF_MAX) - 1, false, 1 << 30},
        {3 << 20, true},
    };
    with_test_allocator allocator;
    for (const auto& r : rows) {
        SCOPED_TRACE("aut2dot_input(" + std::to_string(r.size) + ")");
        allocations.largest = r.largest;
        unsigned char* buffer = aut2dot_input(r.size);
        allocations.largest = SIZE_MAX;
        if (!r.given) {
            EXPECT_EQ(buffer, nullptr);
            continue;
        }
        ASSERT_NE(buffer, nullptr);
        // A block from before this test (when other tests ran first in this
        // process) is the C library's, of a size not known here; every one
        // the test allocator gave is.
        if (std::size_t known = known_size(buffer); known != 0) {
            EXPECT_GE(known, std::max<std::size_t>(r.size, 1));
        }
        std::memset(buffer, 'x', r.size);  // all of it writable (ASan checks)
        // And it converts.
        std::memcpy(buffer, "0 0", std::min<std::size_t>(r.size, 3));
        if (r.size >= 3) {
            EXPECT_EQ(aut2dot_convert(buffer, 3), 0);
            EXPECT_EQ(std::string(aut2dot_output(), aut2dot_output_size()), "digraph g {\n}\n");
        }
    }
}

// An automaton whose graph is `states` node and edge statements long: about
// 60 bytes a state.
std::string automaton_of(int states, std::string* dot) {
    std::string input = std::to_string(states) + " 0\n";
    *dot = "digraph g {\n";
    for (int i = 0; i < states; ++i) {
        std::string n = std::to_string(i);
        input += n + " 0 -1 " + n + " & p0 ! p1 -1\n";
        *dot += n + "[label=\"" + n + "\"];\n" + n + "->" + n + "[label=\"&p0!p1\"];\n";
    }
    *dot += "}\n";
    return input;
}

// Conversions one after another: each one's output and messages are its
// own, whatever came before, larger or smaller, failed or not.
TEST(Embed, RepeatedConversionsEachSeeTheirOwn) {
    std::string big_dot, small_dot;
    const std::string big = automaton_of(30000, &big_dot), small = automaton_of(2, &small_dot);
    struct row {
        std::string input, out, err;
        int status;
    };
    const row rows[] = {
        {small, small_dot, "", 0},
        {big, big_dot, "", 0},
        {"0 0 x", "digraph g {\n}\n", "extraneous non-whitespace data at end of input\n", 1},
        {small, small_dot, "", 0},
        {"1 0 0 0 -1 1 & p0 -1", "digraph g {\n0[label=\"0\"];\n0->1[label=\"&p0-",
         "unknown character 0x2d\nerror in automaton\n", 1},
        {"", "", "error in automaton\n", 1},
        {big, big_dot, "", 0},
        {"0 0", "digraph g {\n}\n", "", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(escaped(r.input.substr(0, 40)));
        auto got = convert(r.input);
        EXPECT_TRUE(got.out == r.out);
        EXPECT_EQ(got.err, r.err);
        EXPECT_EQ(got.status, r.status);
    }
}

// Memory running out while the output grows, at a larger size each time:
// the conversion ends with status 1 and the message of a failed write, what
// is in the output is the start of the graph, and the next conversion, a
// small one, is whole; with memory back, so is the large one.
TEST(Embed, MemoryRunningOutInAConversionIsAStatus) {
    std::string dot, small_dot;
    // Larger than any output of the other tests, so that it needs to grow
    // the output buffer whatever ran before in this process.
    const std::string input = automaton_of(100000, &dot), small = automaton_of(3, &small_dot);
    // The message is written after the output failed: its buffer first, and
    // the input's.
    EXPECT_EQ(convert("0 0 x").status, 1);
    unsigned char* buffer = aut2dot_input(input.size());
    ASSERT_NE(buffer, nullptr);
    std::memcpy(buffer, input.data(), input.size());
    for (std::size_t largest : {0u, 65536u, 100000u, 1u << 20, 3u << 20}) {
        SCOPED_TRACE("no block above " + std::to_string(largest) + " bytes");
        with_test_allocator limited(largest);
        EXPECT_EQ(aut2dot_convert(buffer, input.size()), 1);
        std::string out(aut2dot_output(), aut2dot_output_size());
        EXPECT_LT(out.size(), dot.size());
        EXPECT_TRUE(dot.compare(0, out.size(), out) == 0) << "not the start of the graph";
        EXPECT_EQ(std::string(aut2dot_messages(), aut2dot_messages_size()), "error writing output\n");
        auto next = convert(small);
        EXPECT_EQ(next.status, 0);
        EXPECT_EQ(next.out, small_dot);
        EXPECT_EQ(next.err, "");
        buffer = aut2dot_input(input.size());  // the same block, big enough already
        ASSERT_NE(buffer, nullptr);
        std::memcpy(buffer, input.data(), input.size());
    }
    auto whole = convert(input);
    EXPECT_EQ(whole.status, 0);
    EXPECT_TRUE(whole.out == dot);
}

}  // namespace
