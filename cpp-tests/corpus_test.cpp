// Real automata from an LTL-to-automaton translator: converted byte for
// byte as their golden DOT files say, and read back by Graphviz.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "tool.h"

namespace {

const char* fixtures[] = {"dac-01", "dac-04", "dac-20", "dac-44", "dac-45"};

std::string fixture(const std::string& name) { return read_file(std::string(FIXTURE_DIR) + "/" + name); }

TEST(Corpus, ConvertsToTheGoldenGraphs) {
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        auto r = run_tool({.input = fixture(name + std::string(".txt"))});
        EXPECT_EQ(r.out, fixture(name + std::string(".dot")));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

// Graphviz must read every golden graph with one node per state and one
// edge per transition, as the DOT text has them.
TEST(Corpus, GraphvizReadsTheGraphs) {
    if (!have("dot") || !have("gc")) GTEST_SKIP() << "Graphviz (dot, gc) is not installed: graphs not checked";
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        std::string dot = fixture(name + std::string(".dot"));
        std::size_t nodes = 0, edges = 0;
        std::istringstream lines(dot);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("->") != std::string::npos) ++edges;
            else if (line.find("[") != std::string::npos) ++nodes;
        }
        std::string path = std::string(FIXTURE_DIR) + "/" + name + ".dot";
        char expected[64];
        std::snprintf(expected, sizeof expected, "%zu %zu", nodes, edges);
        std::string counts = shell_output("gc -n -e '" + path + "' | awk '{print $1, $2}'");
        EXPECT_EQ(counts, std::string(expected) + "\n");
        std::string svg = shell_output("dot -Tsvg '" + path + "' 2>&1");
        EXPECT_NE(svg.find("</svg>"), std::string::npos) << svg;
    }
}

}  // namespace
