#!/usr/bin/env bash
# The web page of vornedal-view --html in headless Chromium: the demo
# bulletin's box lines unbroken and its cells in their colours. Builds what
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
