#include "viewer/view_options.h"

#include <gtest/gtest.h>

namespace {

struct OptionsCase {
  std::vector<std::string> args;
  const char* error;  // "" when taken
  ViewMode mode;
  const char* file;
  const char* pngFile = "";
  bool sauce = true;
  const char* outputFile = "";
  bool footer = true;
};

TEST(ParseViewOptions, ModesFilesAndErrors) {
  const OptionsCase cases[] = {
      {{}, "", ViewMode::kTerminal, "-"},
      {{"VORNEDAL.MSG"}, "", ViewMode::kTerminal, "VORNEDAL.MSG"},
      {{"-"}, "", ViewMode::kTerminal, "-"},
      {{"--html", "B.MSG"}, "", ViewMode::kHtml, "B.MSG"},
      {{"B.MSG", "--ansi"}, "", ViewMode::kAnsi, "B.MSG"},
      {{"--ansi", "--ansi"}, "", ViewMode::kAnsi, "-"},
      {{"--no-sauce", "--ansi", "B.MSG"}, "", ViewMode::kAnsi, "B.MSG", "", false},
      {{"--png", "stats.png", "B.MSG"}, "", ViewMode::kPng, "B.MSG", "stats.png"},
      {{"B.MSG", "--png=out/s.png"}, "", ViewMode::kPng, "B.MSG", "out/s.png"},
      {{"--png", "-", "--png=-"}, "", ViewMode::kPng, "-", "-"},
      {{"--", "--html"}, "", ViewMode::kTerminal, "--html"},
      {{"--bogus"}, "unknown option '--bogus'", ViewMode::kTerminal, "-"},
      {{"-x", "B.MSG"}, "unknown option '-x'", ViewMode::kTerminal, "-"},
      {{"--html=yes"}, "unknown option '--html=yes'", ViewMode::kTerminal, "-"},
      {{"--html", "--ansi"}, "--html and --ansi cannot be combined", ViewMode::kHtml, "-"},
      {{"--ansi", "--png", "a.png"}, "--ansi and --png cannot be combined", ViewMode::kAnsi, "-"},
      {{"--png"}, "--png needs the name of the picture to write", ViewMode::kPng, "-"},
      {{"--png="}, "--png needs the name of the picture to write", ViewMode::kPng, "-"},
      {{"--png", "a.png", "--png", "b.png"},
       "only one picture can be written, got 'a.png' and 'b.png'",
       ViewMode::kPng,
       "-"},
      {{"--no-sauce", "B.MSG"}, "--no-sauce goes with --ansi", ViewMode::kTerminal, "-"},
      {{"--html", "--no-sauce"}, "--no-sauce goes with --ansi", ViewMode::kHtml, "-"},
      {{"--html", "-o", "/srv/www/stats.html", "B.MSG"}, "", ViewMode::kHtml, "B.MSG", "", true,
       "/srv/www/stats.html"},
      {{"-ostats.txt", "B.MSG"}, "", ViewMode::kTerminal, "B.MSG", "", true, "stats.txt"},
      {{"--ansi", "--output=s.ans"}, "", ViewMode::kAnsi, "-", "", true, "s.ans"},
      {{"--output", "-", "--html", "--no-footer"}, "", ViewMode::kHtml, "-", "", true, "-", false},
      {{"-o"}, "-o needs the name of the file to write", ViewMode::kTerminal, "-"},
      {{"--output="}, "-o needs the name of the file to write", ViewMode::kTerminal, "-"},
      {{"-o", "a", "-o", "b"}, "only one output can be written, got 'a' and 'b'",
       ViewMode::kTerminal, "-"},
      {{"--png", "a.png", "-o", "b"}, "-o and --png cannot be combined; --png names its picture",
       ViewMode::kPng, "-"},
      {{"--no-footer"}, "--no-footer goes with --html", ViewMode::kTerminal, "-"},
      {{"--ansi", "--no-footer"}, "--no-footer goes with --html", ViewMode::kAnsi, "-"},
      {{"A.MSG", "B.MSG"},
       "only one file can be shown, got 'A.MSG' and 'B.MSG'",
       ViewMode::kTerminal,
       "A.MSG"},
  };
  for (const OptionsCase& k : cases) {
    ViewOptions o;
    std::string where = k.args.empty() ? "(none)" : k.args[0] + " ... (" +
                                                        std::to_string(k.args.size()) + ")";
    EXPECT_EQ(ParseViewOptions(k.args, &o), k.error) << where;
    if (*k.error) continue;
    EXPECT_EQ(o.mode, k.mode) << where;
    EXPECT_EQ(o.file, k.file) << where;
    EXPECT_EQ(o.pngFile, k.pngFile) << where;
    EXPECT_EQ(o.sauce, k.sauce) << where;
    EXPECT_EQ(o.outputFile, k.outputFile) << where;
    EXPECT_EQ(o.footer, k.footer) << where;
  }
}

TEST(ViewUsage, APictureOptionOnlyWhereTheBuildDrawsThem) {
  EXPECT_NE(ViewUsage(true).find("--png PICTURE"), std::string::npos);
  EXPECT_EQ(ViewUsage(false).find("png"), std::string::npos);
  EXPECT_NE(ViewUsage(false).find("-o, --output=OUTPUT"), std::string::npos);
}

TEST(ParseViewOptions, HelpAndVersion) {
  ViewOptions o;
  EXPECT_EQ(ParseViewOptions({"--help", "--version"}, &o), "");
  EXPECT_TRUE(o.help);
  EXPECT_TRUE(o.version);
}

}  // namespace

namespace {

// -C in each spelling the other programs take, entered in turn.
TEST(ParseViewOptions, DirectoryAsTheOtherProgramsTakeIt) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> folders;
    const char* error;
  } cases[] = {
      {{"-C", "/srv/bbs", "C:/B.MSG"}, {"/srv/bbs"}, ""},
      {{"-C/srv/bbs", "--html", "--directory=TG", "--directory", "BULL"}, {"/srv/bbs", "TG", "BULL"}, ""},
      {{"B.MSG", "-C"}, {}, "option -C needs a folder"},
      {{"--", "-Cx"}, {}, ""},
  };
  for (const auto& c : cases) {
    ViewOptions o;
    EXPECT_EQ(ParseViewOptions(c.args, &o), c.error) << c.args[0];
    if (!*c.error) {
      EXPECT_EQ(o.folders, c.folders) << c.args[0];
    }
  }
}

}  // namespace
