#!/usr/bin/env bash
# make bench: every benchmark's figures, from the build folder given.
# Usage: run.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)

bash "$here/console_figures.sh" "$build"
