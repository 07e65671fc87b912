// The documentation agrees with the tool: the committed example graph is
// what the tool writes today, the README shows it, and the man page and the
// README list every message the tool can print.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tool.h"

namespace {

std::string file(const std::filesystem::path& path) { return read_file(path.string()); }

const std::filesystem::path source_dir = SOURCE_DIR;

// The messages in the tool's sources: string literals of lower-case words
// that end in a line feed ("unknown character 0x..\n" up to its code).
std::set<std::string> messages() {
    const std::string allowed = "abcdefghijklmnopqrstuvwxyz0123456789 '.-";
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(source_dir / "src")) {
        std::string text = file(entry.path());
        for (std::size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
            std::size_t end = text.find("\\n\"", open + 1);
            if (end == std::string::npos) break;
            std::string m = text.substr(open + 1, end - open - 1);
            if (m.empty() || m[0] < 'a' || m[0] > 'z' || m.find_first_not_of(allowed) != std::string::npos) continue;
            if (std::size_t code = m.find("0x.."); code != std::string::npos) m.resize(code + 2);
            found.insert(m);
            open = end + 2;
        }
    }
    return found;
}

// The man page as text: roff's escaped minus signs become plain ones.
std::string man_text() {
    std::string roff = file(source_dir / "man/aut2dot.1");
    for (std::size_t i; (i = roff.find("\\-")) != std::string::npos;) roff.erase(i, 1);
    return roff;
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

// The version is set once, in CMakeLists.txt's project(); the man page and
// the newest NEWS.md entry must name the same.
TEST(Docs, OneVersionEverywhere) {
    const std::string version = AUT2DOT_VERSION;
    std::string man = file(source_dir / "man/aut2dot.1");
    std::string th = man.substr(0, man.find('\n'));
    EXPECT_NE(th.find("\"aut2dot " + version + "\""), std::string::npos) << th << " does not name " << version;
    std::string news = file(source_dir / "NEWS.md");
    std::size_t entry = news.find("\n## ");
    ASSERT_NE(entry, std::string::npos);
    EXPECT_EQ(news.substr(entry + 4, news.find(' ', entry + 4) - entry - 4), version)
        << "NEWS.md's newest entry is not " << version;
}

TEST(Docs, LicenceIsStated) {
    EXPECT_NE(file(source_dir / "LICENSE").find("MIT License\n\nCopyright (c) "), std::string::npos);
    EXPECT_NE(file(source_dir / "LICENSE").find(" the aut2dot authors\n"), std::string::npos);
    EXPECT_NE(file(source_dir / "README.md").find("MIT licence"), std::string::npos);
    EXPECT_NE(man_text().find(".SH COPYRIGHT"), std::string::npos);
}

// The Debian package's copyright file is committed, not generated: it must
// carry LICENSE's text, and name the Viz.js release the viewer pins.
TEST(Docs, CopyrightFileMatchesLicenceAndViewer) {
    std::string license = file(source_dir / "LICENSE");
    std::string body = license.substr(license.find("\n\nPermission") + 2);
    std::string indented = " ";
    for (std::size_t i = 0; i + 1 < body.size(); ++i) {
        indented += body[i];
        if (body[i] == '\n') indented += body[i + 1] == '\n' ? " ." : " ";
    }
    indented += "\n";
    std::string copyright = file(source_dir / "cmake/debian/copyright");
    EXPECT_NE(copyright.find("\nLicense: Expat\n" + indented), std::string::npos)
        << "cmake/debian/copyright does not carry LICENSE's text";

    std::string package = file(source_dir / "viewer/package.json");
    const std::string key = "\"@viz-js/viz\": \"";
    std::size_t at = package.find(key);
    ASSERT_NE(at, std::string::npos);
    at += key.size();
    std::string version = package.substr(at, package.find('"', at) - at);
    EXPECT_NE(file(source_dir / "cmake/debian/copyright-viewer").find("Viz.js " + version + " "), std::string::npos)
        << "cmake/debian/copyright-viewer does not name Viz.js " << version;
}

// man-db's man, which has --warnings; other systems' man (mandoc) do not.
bool have_man_db() { return have("man") && shell_output("man --version 2>/dev/null").rfind("man ", 0) == 0; }

TEST(Docs, ManPageRendersWithoutWarnings) {
    if (!have_man_db()) GTEST_SKIP() << "man-db's man is not installed: page not checked";
    std::string path = (source_dir / "man/aut2dot.1").string();
    EXPECT_EQ(shell_output("MANWIDTH=80 man --warnings -l '" + path + "' 2>&1 >/dev/null"), "");
}

}  // namespace
