#!/usr/bin/env bash
# Installs the Debian packages that building, generating content and testing need, and only the
# missing ones. Quiet when everything is there. Runs as root (as in CI) or through sudo.
#   scripts/deps.sh        what building and `make test` need
#   scripts/deps.sh fuzz   also clang and its libFuzzer runtime (`make fuzz`)
#   scripts/deps.sh soak   what `make soak` needs besides (python3, which `make test` needs too)
#   scripts/deps.sh bench  what bench_idle needs to measure the window at rest (an X server of its
#                          own, and XTest to click in it); without them it measures nothing
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  rapidjson-dev libsqlite3-dev libpugixml-dev libcli11-dev zlib1g-dev libpng-dev libdeflate-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  appstream desktop-file-utils
  libcairo2-dev libfreetype-dev fonts-dejavu-core libmp3lame-dev libvorbis-dev libogg-dev
  openjdk-17-jdk-headless
  python3 tiled
)

case "${1:-}" in
  fuzz) packages=(clang libclang-rt-dev) ;;
  soak) packages=(python3) ;;
  bench) packages=(xvfb libxtst6) ;;
  "") ;;
  *) echo "deps: unknown group \"$1\" (fuzz, soak, bench)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
