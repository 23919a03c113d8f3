#!/usr/bin/env bash
# The browser tests' npm packages, installed from the committed lock file into the build folder
# (no install scripts run: puppeteer-core drives Debian's chromium, it downloads no browser).
# Usage: npm_install.sh SOURCE_DIR NODE_DIR
set -euo pipefail
source_dir=$1
node_dir=$2
mkdir -p "$node_dir"
if cmp -s "$source_dir/package-lock.json" "$node_dir/installed-lock.json" && [ -d "$node_dir/node_modules/puppeteer-core" ]; then
  exit 0
fi
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$node_dir/"
(cd "$node_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
cp "$source_dir/package-lock.json" "$node_dir/installed-lock.json"
