// Headless Chromium for the page tests: where it is, and a screenshot of a
// page in a window of a given size, decoded.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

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
