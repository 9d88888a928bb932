#!/usr/bin/env bash
# make test-web: the web game of WEB_BUILD (default build-web) played in headless Chromium through
# puppeteer-core (pinned in package-lock.json, installed once into WEB_BUILD/tests-web, pointed at
# Debian's /usr/bin/chromium: it downloads no browser), served on a free port of 127.0.0.1. The
# native build (BUILD, default build) gives the desktop's picture and the seed's game to compare.
#   tests/web/run.sh [WEB_BUILD [BUILD [SCRIPT.mjs]]]   a script instead of the tests (make bench-web)
set -euo pipefail
cd "$(dirname "$0")/../.."
web=${1:-build-web}
native=${2:-build}
script=${3:-}
here=tests/web
modules=$web/tests-web
if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" 2>/dev/null || [[ ! -d $modules/node_modules ]]; then
  echo "test-web: installing puppeteer-core into $modules"
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
# The tests import puppeteer-core from the build's folder.
cp "$here"/*.mjs "$modules/"
[[ -z $script ]] || cp "$script" "$modules/"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$web" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done

export GLEAMORA_WEB_URL="http://127.0.0.1:$port/"
export GLEAMORA_NATIVE_BUILD=$PWD/$native
export GLEAMORA_TEST_OUT=$PWD/$web/test-out
rm -rf "$GLEAMORA_TEST_OUT" && mkdir -p "$GLEAMORA_TEST_OUT"
if [[ -n $script ]]; then
  node "$modules/$(basename "$script")"
else
  # One file: its tests run one after the other.
  node --test "$modules"/*.test.mjs
fi
