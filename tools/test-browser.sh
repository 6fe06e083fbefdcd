#!/usr/bin/env bash
# The web pages in headless Chromium: vornedal-view --html's demo bulletin
# with its box lines unbroken and its cells in their colours, and every
# chart of vornedal-history --html; both pages laid out on a phone (390
# pixels) and a desktop (1280), their texts measured (tests/browser/
# page_probe.js), and checked by the Nu HTML checker and axe-core, which
# tools/install-deps.sh test installs into build/npm. Builds what it needs
# in build/ (tools/test.sh configures it); skips when Chromium is missing,
# and the checks whose tools are missing, each saying so.
# VORNEDAL_BROWSER_SHOTS=DIR keeps the screenshots there, to look at.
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
if ! command -v node >/dev/null; then
  echo "test-browser.sh: node not found; the pages' measures and checkers are skipped"
fi
build/tests/browser_tests --gtest_brief=1 </dev/null
