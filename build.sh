#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, and then starts the program (run) or
# runs every test (test).
#   ./build.sh run     install what is missing, build, start the address book
#   ./build.sh test    install what is missing, build, run all tests
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in run|test) ;; *) echo "usage: $0 run|test" >&2; exit 2 ;; esac

# The fonts are the families the program draws with (Latin, Chinese, emoji),
# so that every machine shows the same metrics.
packages=(build-essential cmake pkg-config qt6-base-dev libsqlite3-dev sqlite3
          libjpeg62-turbo-dev libx11-dev libicu-dev libgtest-dev libbenchmark-dev
          libgl-dev fonts-liberation2 fonts-wqy-microhei fonts-dejavu-core fonts-noto-color-emoji)
if [ "$mode" = test ]; then
  packages+=(xvfb xauth xdotool imagemagick x11-utils trayer openbox liblnk-utils desktop-file-utils)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

if [ "$mode" = run ]; then
  exec build/bin/VardelData
fi

unset QT_QPA_PLATFORMTHEME
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir build --output-on-failure -j"$(nproc)"
fi
exec ctest --test-dir build --output-on-failure -j"$(nproc)"
