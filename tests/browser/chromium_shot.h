// Headless Chromium for the page tests: where it is, a screenshot of a
// page in a window of a given size, decoded, and the page as laid out
// (page_probe.js); the Nu HTML checker, and axe-core in Chromium, installed
// by tools/install-deps.sh into build/npm.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "testing/headless_run.h"
#include "testing/test_dir.h"
#include "tests/png_pixels.h"

inline std::string FindChromium() {
  for (const char* name : {"chromium", "chromium-browser"}) {
    std::string path = ShellOutput(std::string("command -v ") + name);
    if (!path.empty()) return path.substr(0, path.size() - 1);
  }
  return "";
}

// The page dir/page as drawn width by height pixels, kept as dir/shot. A
// profile of its own, nothing fetched or started beside the page; the
// sandbox cannot run as root.
inline PngPixels ChromiumScreenshot(const std::string& chromium, const TestDir& dir,
                                    const std::string& page, const std::string& shot,
                                    int width, int height) {
  std::string command = ShellQuote(chromium) +
                        " --headless --disable-gpu --disable-quic --no-first-run"
                        " --disable-background-networking --disable-component-update"
                        " --disable-sync --hide-scrollbars --user-data-dir=" +
                        ShellQuote(dir / "profile") + (geteuid() == 0 ? " --no-sandbox" : "") +
                        " --window-size=" + std::to_string(width) + "," +
                        std::to_string(height) + " --screenshot=" + ShellQuote(dir / shot) +
                        " " + ShellQuote("file://" + (dir / page)) + " >" +
                        ShellQuote(dir / "chromium.log") + " 2>&1 </dev/null; echo $?";
  EXPECT_EQ(ShellOutput("timeout 120 " + command), "0\n") << dir.Read("chromium.log");
  return DecodePng(dir.Read(shot));
}

// One finding of page_probe.js: its kind, the window's width, the rest.
struct ProbeRow {
  std::string kind;
  int width = 0;
  std::vector<std::string> fields;
};

// The faults any page may show at a width: scrolling sideways, a word
// broken over two lines, a label outside its chart.
inline void ExpectNoLayoutFaults(const std::vector<ProbeRow>& rows, int width) {
  for (const ProbeRow& r : rows) {
    if (r.width != width) continue;
    const std::vector<std::string>& f = r.fields;
    if (r.kind == "page") {
      EXPECT_EQ(f[0], f[1]) << width << ": the page scrolls sideways";
    }
    if (r.kind == "broken") ADD_FAILURE() << width << ": " << f[1] << " breaks in " << f[0];
    if (r.kind == "outside") ADD_FAILURE() << width << ": " << f[0] << " leaves its chart";
  }
}

// dir/page as Chromium lays it out at each width (its screenshots kept as
// dir/page-WIDTH.png, copied to $VORNEDAL_BROWSER_SHOTS when set, for a
// person to look at); with axe-core's script where it is installed.
inline std::vector<ProbeRow> ProbePage(const std::string& chromium, const TestDir& dir,
                                       const std::string& page, const std::vector<int>& widths,
                                       bool withAxe) {
  std::string list;
  for (int w : widths) list += (list.empty() ? "" : ",") + std::to_string(w);
  std::string command = "timeout 300 node " + ShellQuote(PAGE_PROBE_JS) + " " +
                        ShellQuote(chromium) + " " + ShellQuote(dir / page) + " " +
                        ShellQuote(dir.Path()) + " " + list +
                        (withAxe ? " " + ShellQuote(AXE_JS) : "") + " 2>" +
                        ShellQuote(dir / "probe.log") + "; echo status $?";
  std::istringstream out(ShellOutput(command));
  std::vector<ProbeRow> rows;
  std::string status;
  for (std::string line; std::getline(out, line);) {
    if (line.starts_with("status ")) status = line;
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
    if (fields.size() < 2) continue;
    rows.push_back({fields[0], std::atoi(fields[1].c_str()), {fields.begin() + 2, fields.end()}});
  }
  EXPECT_EQ(status, "status 0") << dir.Read("probe.log");
  if (const char* keep = std::getenv("VORNEDAL_BROWSER_SHOTS"))
    for (int w : widths)
      ShellOutput("cp " + ShellQuote(dir / ("page-" + std::to_string(w) + ".png")) + " " +
                  ShellQuote(std::string(keep) + "/" + page + "-" + std::to_string(w) + ".png"));
  return rows;
}

inline bool HaveNode() { return !ShellOutput("command -v node").empty(); }
inline bool HaveAxe() { return access(AXE_JS, R_OK) == 0; }

// The Nu HTML checker's messages on dir/page, errors and warnings alike;
// empty when it finds none.
inline std::string NuCheckerMessages(const TestDir& dir, const std::string& page) {
  return ShellOutput("timeout 300 java -jar " + ShellQuote(VNU_JAR) +
                     " --Werror --format text " + ShellQuote(dir / page) +
                     " 2>&1 >/dev/null | grep -v '^Document checking completed' || true");
}
inline bool HaveNuChecker() {
  return access(VNU_JAR, R_OK) == 0 && !ShellOutput("command -v java").empty();
}
