// Every command line the documents quote (README.md, doc/sysop-guide.md and
// the manual pages) that starts one of the programs, run as it stands on the
// demo board with the documents' paths mapped onto it: a document cannot
// drift from the programs unseen. A quoted line is a line of a code block
// (Markdown fences, .EX in a manual page), or a code span with an argument
// or a second command in it (`vornedal-check /srv/bbs`; a span that only
// names an option, `vornedal-view --png`, is prose).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testing/test_dir.h"
#include "testing/headless_run.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  std::string name, bin;
};
// The programs of the top CMakeLists.txt's list, as built.
const std::vector<Program>& Programs() {
  static const std::vector<Program> kPrograms = [] {
    std::vector<Program> all;
    std::istringstream table(VORNEDAL_PROGRAMS);
    for (std::string entry; std::getline(table, entry, ',');) {
      size_t is = entry.find('=');
      all.push_back({entry.substr(0, is), entry.substr(is + 1)});
    }
    return all;
  }();
  return kPrograms;
}

struct Quoted {
  std::string where;  // file:line
  std::string text;
  bool span;  // a code span in running text
};

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool IsProgram(const std::string& word) {
  for (const Program& p : Programs())
    if (word == p.name) return true;
  return false;
}

// The line without a crontab's five time fields, without the && of a
// command to add after another, and without sudo [-u USER] in front of
// each command.
std::string AsRun(std::string line) {
  static const std::regex kCron(R"(^\s*(([0-9*/,-]+\s+){5}|(&&|\|)\s*))");
  line = std::regex_replace(line, kCron, "", std::regex_constants::format_first_only);
  static const std::regex kSudo(R"((^|&&|\|\||\||;)\s*sudo(\s+-u\s+\S+)?\s+)");
  return std::regex_replace(line, kSudo, "$1 ");
}

// Whether a command of line starts a program; for a code span, also whether
// it is more than a program and its options.
bool StartsAProgram(const Quoted& q) {
  static const std::regex kSeparators(R"(&&|\|\||\||;)");
  std::string line = AsRun(q.text);
  bool starts = false;
  for (std::sregex_token_iterator it(line.begin(), line.end(), kSeparators, -1), end; it != end; ++it) {
    std::vector<std::string> words = Words(*it);
    if (words.empty()) continue;
    const std::string& first = words[0];
    bool installed = first.rfind("/usr/bin/", 0) == 0 || first.rfind("/usr/local/bin/", 0) == 0;
    if (IsProgram(first) || (installed && IsProgram(fs::path(first).filename().string()))) starts = true;
  }
  if (!starts || !q.span) return starts;
  for (const std::string& w : Words(line))
    if (!IsProgram(w) && w[0] != '-') return true;
  return false;
}

// A line of a block that ends in a backslash goes on in the next.
void AddBlockLine(std::vector<Quoted>& lines, Quoted q) {
  if (!lines.empty() && !lines.back().span && lines.back().text.ends_with("\\")) {
    lines.back().text.pop_back();
    lines.back().text += q.text;
  } else {
    lines.push_back(std::move(q));
  }
}

std::vector<Quoted> MarkdownLines(const fs::path& file, const std::string& name) {
  std::ifstream in(file);
  std::vector<Quoted> lines;
  bool block = false;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    std::string where = name + ":" + std::to_string(n);
    if (line.find("```") != std::string::npos && line.find_first_not_of(" ") == line.find("```")) {
      block = !block;
      continue;
    }
    if (block) {
      AddBlockLine(lines, {where, line, false});
      continue;
    }
    static const std::regex kSpan("`([^`]+)`");
    for (std::sregex_iterator it(line.begin(), line.end(), kSpan), end; it != end; ++it)
      lines.push_back({where, (*it)[1], true});
  }
  return lines;
}

// The text of a manual page's line, its escapes taken as man shows them.
std::string Unescaped(std::string s) {
  const std::pair<const char*, const char*> escapes[] = {
      {"\\-", "-"}, {"\\e", "\\"}, {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\&", ""}, {"\\ ", " "}};
  for (const auto& [from, to] : escapes)
    for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += std::string(to).size())
      s.replace(at, std::string(from).size(), to);
  return s;
}

std::vector<Quoted> ManLines(const fs::path& file, const std::string& name) {
  std::ifstream in(file);
  std::vector<Quoted> lines;
  bool example = false;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (line.rfind(".EX", 0) == 0) example = true;
    else if (line.rfind(".EE", 0) == 0) example = false;
    else if (example && line[0] != '.') AddBlockLine(lines, {name + ":" + std::to_string(n), Unescaped(line), false});
  }
  return lines;
}

// The documents' paths on the demo board: the board folder, the web
// server's folder, the installed programs.
std::string Mapped(std::string line, const std::string& board, const std::string& www,
                   const std::string& bin) {
  const std::pair<std::string, std::string> paths[] = {
      {"/srv/bbs", board}, {"/var/www/html", www}, {"/usr/local/bin/", bin + "/"}, {"/usr/bin/", bin + "/"}};
  for (const auto& [from, to] : paths)
    for (size_t at = 0; (at = line.find(from, at)) != std::string::npos; at += to.size())
      line.replace(at, from.size(), to);
  return line;
}

TEST(DocumentedCommands, RunOnTheDemoBoard) {
  const fs::path source = VORNEDAL_SOURCE_DIR;
  std::vector<Quoted> quoted;
  std::set<std::string> documents;
  for (const char* md : {"README.md", "doc/sysop-guide.md"}) {
    for (Quoted& q : MarkdownLines(source / md, md))
      if (StartsAProgram(q)) quoted.push_back(q), documents.insert(md);
  }
  for (const auto& e : fs::directory_iterator(source / "man")) {
    std::string name = "man/" + e.path().filename().string();
    if (!std::regex_match(name, std::regex(R"(.*\.[1-8])"))) continue;
    for (Quoted& q : ManLines(e.path(), name))
      if (StartsAProgram(q)) quoted.push_back(q), documents.insert("man/");
  }
  // The reading itself works: each kind of document yields its commands.
  EXPECT_EQ(documents, (std::set<std::string>{"README.md", "doc/sysop-guide.md", "man/"}));

  TestDir work;
  const std::string board = work / "srv-bbs", www = work / "www", bin = work / "bin";
  fs::create_directories(www);
  fs::create_directories(bin);
  for (const Program& p : Programs()) fs::create_symlink(p.bin, fs::path(bin) / p.name);
  ASSERT_EQ(ShellOutput(ShellQuote(MAKE_DEMO_BOARD_BIN) + " " + ShellQuote(board) + " >/dev/null; echo $?"), "0\n");
  ASSERT_EQ(RunHeadless(board, VORNEDAL_BIN).status, 0);
  // The bulletin by its bare name too, as the viewer's examples have it.
  fs::copy_file(fs::path(board) / "C:/TELEGARD/BULLETIN/VORNEDAL.MSG", fs::path(board) / "VORNEDAL.MSG");

  std::string failed;
  for (const Quoted& q : quoted) {
    std::string line = Mapped(AsRun(q.text), board, www, bin);
    // Keys for the editor: Q saves and ends.
    HeadlessRun run = RunHeadless(
        board, "env PATH=" + ShellQuote(bin) + ":\"$PATH\" sh -c " + ShellQuote(line), "Q");
    if (run.status != 0)
      failed += q.where + ": " + q.text + "\n  status " + std::to_string(run.status) + ": " + run.err;
  }
  EXPECT_EQ(failed, "") << "documented command lines that fail on the demo board";
}

// Every program has its manual page, and the lists of the Windows programs
// (README's and the Windows readme's) name each.
TEST(DocumentedCommands, EveryProgramHasItsPageAndIsListedForWindows) {
  const fs::path source = VORNEDAL_SOURCE_DIR;
  auto text = [&](const char* file) {
    std::ifstream in(source / file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string readme = text("README.md"), windows = text("doc/README-Windows.txt");
  const std::string windowsPart = readme.substr(readme.find("## Running on Windows"));
  ASSERT_FALSE(Programs().empty());
  for (const Program& p : Programs()) {
    EXPECT_TRUE(fs::exists(source / "man" / (p.name + ".1"))) << p.name;
    std::string exe = p.name + ".exe";
    EXPECT_NE(windowsPart.substr(0, windowsPart.find("\n##")).find("`" + exe + "`"), std::string::npos)
        << "README's Windows programs lack " << exe;
    EXPECT_NE(windows.find("\n  " + exe + " "), std::string::npos)
        << "README-Windows.txt's list lacks " << exe;
  }
}

}  // namespace
