# Helpers for end-to-end runs of the real program under X (sourced).
set -euo pipefail

BIN=$1
ARTIFACTS=${2:-/tmp/kelvaro-e2e}
mkdir -p "$ARTIFACTS"
if [ -z "${DISPLAY:-}" ]; then
  echo "SKIP: no display" >&2
  exit 0
fi
WORK=$(mktemp -d)
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORMTHEME QT_QPA_PLATFORM
PIDS=()
cleanup() {
  for p in "${PIDS[@]:-}"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for log in "$WORK"/out.*.log; do
    [ -s "$log" ] && { echo "--- program output ($log):" >&2; cat "$log" >&2; }
  done
  exit 1
}

# A folder holding the program and, unless told otherwise, a fresh database.
install_program() {  # dir [nodb]
  mkdir -p "$1"
  cp "$BIN" "$1/VardelData"
  if [ "${2:-}" != nodb ]; then cp "$(dirname "$BIN")/Kelvaro.mdb" "$1/Kelvaro.mdb"; fi
}

start_program() {  # dir -> sets LAST_PID
  "$1/VardelData" >"$WORK/out.$$.$RANDOM.log" 2>&1 &
  LAST_PID=$!
  PIDS+=("$LAST_PID")
}

# Waits for a window with exactly this title; prints its id.
wait_window() {  # title [seconds]
  # xdotool matches names without regard to case: check each candidate's exact title.
  local title=$1 limit=${2:-15} i id
  for ((i = 0; i < limit * 10; i++)); do
    for id in $(xdotool search --name "^${title}\$" 2>/dev/null || true); do
      if xwininfo -id "$id" 2>/dev/null | grep -qF "\"$title\"" &&
         xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable"; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# geometry of a window: "x y w h"
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

screen_size() { xdpyinfo | awk '/dimensions:/ {split($2, a, "x"); print a[1], a[2]}'; }

# "r g b" of one pixel of a screenshot
pixel() {  # png x y
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]\n" info:
}

# Starts the program in a folder and waits for its main window; mx and my
# become that window's top-left corner on the screen.
start_main() {  # dir
  local id mw mh
  start_program "$1"
  id=$(wait_window "Kelvaro" 20) || fail "no main window"
  sleep 0.5
  read -r mx my mw mh < <(window_geometry "$id")
}

# Places in the main window: "x y" from its top-left corner (mx, my).
click_in_main() {  # "x y"
  local x y
  read -r x y <<<"$1"
  xdotool mousemove $((mx + x)) $((my + y)) click 1
  sleep 0.3
}

rgb_at() {  # png "x y" in the main window -> "r g b"
  local x y
  read -r x y <<<"$2"
  pixel "$1" $((mx + x)) $((my + y))
}

# The main window's client panel below the dock grabber, cut out of a screenshot.
client_area() { convert "$1" -crop 780x483+$((mx + 10))+$((my + 62)) +repage "$2"; }

# A click on a disabled menu-bar item: the client panel must stay as the
# screenshot taken before shows it.
click_disabled_item() {  # "x y" screenshot-before
  local differ
  client_area "$2" "$WORK/client-before.png"
  click_in_main "$1"
  sleep 1
  import -window root "$WORK/menu-again.png"
  client_area "$WORK/menu-again.png" "$WORK/client-after.png"
  differ=$(compare -metric AE "$WORK/client-before.png" "$WORK/client-after.png" null: 2>&1 || true)
  [ "$differ" = "0" ] || fail "the disabled menu item changed the client area ($differ pixels)"
}
# A click at a place of a window whose top-left corner is at wx, wy.
click_at() {  # wx wy "x y" [button]
  local x y
  read -r x y <<<"$3"
  xdotool mousemove $(($1 + x)) $(($2 + y)) click "${4:-1}"
  sleep 0.3
}

# Waits for the confirmation box that "修改" asks and presses its "&Yes".
confirm_yes() {  # what (for the failure message)
  local box X Y WIDTH HEIGHT SCREEN WINDOW
  box=$(wait_window "Confirm" 10) || fail "no confirmation box for $1"
  eval "$(xdotool getwindowgeometry --shell "$box")"
  xdotool mousemove $((X + WIDTH / 2 - 40)) $((Y + HEIGHT - 22)) click 1   # "&Yes", left of the centre
}
