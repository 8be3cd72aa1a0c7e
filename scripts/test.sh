#!/usr/bin/env bash
# Sets everything up, builds, and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# The browser page first: the Windows tests check the release ZIP, which holds it.
cmake --preset web >/dev/null
cmake --build --preset web
cmake --preset release >/dev/null
cmake --build --preset release -j2
ctest --preset release

# The browser suite: Thornbrake-preview.html from file:// in headless
# Chromium, and its reports against the native thornbrake-sim's.
(cd web && node --test tests/*.test.mjs)

# Sanitizers over the whole suite and the bundled scenarios, the fuzzers for
# a bounded time, and the soak.
bash scripts/hardening.sh
