#!/usr/bin/env bash
# Installs every Debian package the build, the tools and the tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

if [[ $(id -u) -ne 0 ]]; then
    echo "setup.sh: run as root (it installs Debian packages)" >&2
    exit 2
fi

packages=(
    # Build and test
    cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev
    # The simulator's command-line tool
    libtomlplusplus-dev libcli11-dev libfmt-dev nlohmann-json3-dev gnuplot-nox fonts-dejavu-core
    # The Windows plugin, its stand-in host and the release package
    # (wine64 only recommends 'wine', which holds the wine and wineboot commands)
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 zip unzip
    # Sanitizers and fuzzers
    clang libclang-rt-14-dev
    # The browser preview: its wasm build and the browsers its tests drive
    emscripten chromium firefox-esr
)
# The page's bundler and test driver come from npm. Debian's nodejs and npm
# only when there is no npm at all: its npm package conflicts with a Node.js
# installed otherwise.
if ! command -v npm >/dev/null; then
    packages+=(nodejs npm)
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${packages[@]}" >/dev/null
echo "setup.sh: packages ready"

# The front end's packages, exactly as the committed lockfile has them.
# Nothing here downloads a browser: the tests drive Debian's chromium and firefox-esr.
cd "$(dirname "$0")/../web"
npm ci --no-audit --no-fund --loglevel=error >/dev/null
echo "setup.sh: front-end packages ready"
