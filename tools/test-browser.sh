#!/usr/bin/env bash
# The web pages in headless Chromium: vornedal-view --html's demo bulletin
# with its box lines unbroken and its cells in their colours, and every
# chart of vornedal-history --html drawn at 1000 and 420 pixels. Builds what
# it needs in build/ (tools/test.sh configures it); skips when Chromium is
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v chromium >/dev/null && ! command -v chromium-browser >/dev/null; then
  echo "test-browser.sh: chromium not found; the web page check is skipped"
  exit 0
fi
if ! grep -qs /browser_tests.dir build/CMakeFiles/TargetDirectories.txt; then
  echo "test-browser.sh: build/ has no browser_tests (libpng-dev missing?); the web page check is skipped"
  exit 0
fi
cmake --build build --target browser_tests >/dev/null
build/tests/browser_tests --gtest_brief=1 </dev/null
