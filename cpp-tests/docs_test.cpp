// The documentation agrees with the tool: the committed example graph is
// what the tool writes today, the README shows it, and the man page and the
// README list every message the tool can print (messages.h) and no other.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "messages.h"
#include "tool.h"

namespace {

std::string file(const std::filesystem::path& path) { return read_file(path.string()); }

const std::filesystem::path source_dir = SOURCE_DIR;

// A message as the documents show it: without its line feed.
std::string shown(std::string_view message) { return std::string(message.substr(0, message.find('\n'))); }

// The man page as text: roff's escaped minus signs become plain ones.
std::string man_text() {
    std::string roff = file(source_dir / "man/aut2dot.1");
    for (std::size_t i; (i = roff.find("\\-")) != std::string::npos;) roff.erase(i, 1);
    return roff;
}

TEST(Docs, EveryMessageIsDocumented) {
    std::string man = man_text();
    std::string readme = file(source_dir / "README.md");
    for (std::string_view m : aut2dot::messages::all) {
        std::string text = shown(m);
        EXPECT_NE(man.find(text), std::string::npos) << "man page lacks: " << text;
        EXPECT_NE(readme.find(std::string("`").append(text)), std::string::npos) << "README lacks: " << text;
    }
}

// The README's table of messages lists none the tool does not have.
TEST(Docs, EveryDocumentedMessageExists) {
    std::string readme = file(source_dir / "README.md");
    std::size_t table = readme.find("| message | cause |\n|---|---|\n");
    ASSERT_NE(table, std::string::npos) << "README's table of messages not found";
    std::istringstream rows(readme.substr(readme.find("|---|---|\n", table) + 10));
    for (std::string row; std::getline(rows, row) && row.starts_with("| `");) {
        std::string m = row.substr(3, row.find('`', 3) - 3);
        if (m.ends_with("0xNN")) m.resize(m.size() - 2);  // the code of the byte
        bool known = false;
        for (std::string_view message : aut2dot::messages::all) known = known || shown(message) == m;
        EXPECT_TRUE(known) << "README lists a message the tool does not have: " << m;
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

// The project's address is set once too: the README clones from it and the
// man page sends bug reports to its issues.
TEST(Docs, OneAddressEverywhere) {
    const std::string address = AUT2DOT_HOMEPAGE;
    EXPECT_NE(file(source_dir / "README.md").find("\ngit clone " + address + ".git && cd aut2dot\n"), std::string::npos)
        << "README's clone block does not clone " << address;
    EXPECT_NE(file(source_dir / "man/aut2dot.1").find("\n.UR " + address + "/issues\n"), std::string::npos)
        << "the man page does not send bug reports to " << address;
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
