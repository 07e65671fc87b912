// The embedders' entry point (the viewer's converter): the conversion table
// through it, with where reading stopped, and one buffer reused for inputs
// of different sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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

}  // namespace
