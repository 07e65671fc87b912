// The documentation agrees with the tool: the committed example graph is
// what the tool writes today, the README shows it, and the man page and the
// README list every message the tool can print.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tool.h"

namespace {

std::string file(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

const std::filesystem::path source_dir = SOURCE_DIR;

// The messages in the tool's sources: string literals of lower-case words
// that end in a line feed ("unknown character 0x..\n" up to its code).
std::set<std::string> messages() {
    std::set<std::string> found;
    std::regex literal(R"re("([a-z][a-z0-9 '.-]*)\\n")re");
    for (const auto& entry : std::filesystem::directory_iterator(source_dir / "src")) {
        std::string text = file(entry.path());
        for (std::sregex_iterator i(text.begin(), text.end(), literal), end; i != end; ++i) {
            std::string m = (*i)[1];
            found.insert(m.substr(0, m.find("0x..") == std::string::npos ? m.size() : m.find("0x..") + 2));
        }
    }
    return found;
}

// The man page as text: roff's escaped minus signs become plain ones.
std::string man_text() {
    std::string roff = file(source_dir / "man/aut2dot.1");
    return std::regex_replace(roff, std::regex(R"(\\-)"), "-");
}

TEST(Docs, EveryMessageIsDocumented) {
    auto all = messages();
    EXPECT_EQ(all.size(), 8u) << "a message was added or removed: document it";
    std::string man = man_text();
    std::string readme = file(source_dir / "README.md");
    for (const auto& m : all) {
        EXPECT_NE(man.find(m), std::string::npos) << "man page lacks: " << m;
        EXPECT_NE(readme.find("`" + m), std::string::npos) << "README lacks: " << m;
    }
}

TEST(Docs, ExampleGraphIsCurrent) {
    std::string input = file(source_dir / "examples/example.txt");
    std::string dot = file(source_dir / "docs/example.dot");
    auto r = run_tool({.input = input});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, dot) << "run docs/render";
    std::string readme = file(source_dir / "README.md");
    EXPECT_NE(readme.find("```\n" + input + "```\n"), std::string::npos) << "README's example input is stale";
    EXPECT_NE(readme.find("```\n" + dot + "```\n"), std::string::npos) << "README's example graph is stale";
    EXPECT_NE(readme.find("(docs/example.svg)"), std::string::npos);
}

TEST(Docs, ManPageRendersWithoutWarnings) {
    if (std::system("command -v man >/dev/null 2>&1") != 0) GTEST_SKIP() << "man is not installed: page not checked";
    std::string path = (source_dir / "man/aut2dot.1").string();
    std::string command = "MANWIDTH=80 man --warnings -l '" + path + "' 2>&1 >/dev/null";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string warnings;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) warnings.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(warnings, "");
}

}  // namespace
