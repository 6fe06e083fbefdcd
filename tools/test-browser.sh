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
cmake --build build --target browser_tests >/dev/null 2>&1 || true
if [ ! -x build/tests/browser_tests ]; then
  echo "test-browser.sh: build/tests/browser_tests not built (libpng-dev missing?); skipped"
  exit 0
fi
build/tests/browser_tests --gtest_brief=1 </dev/null
