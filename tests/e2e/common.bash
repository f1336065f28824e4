# Helpers for end-to-end runs of the real program under X (sourced).
set -euo pipefail

BIN=$1
ARTIFACTS=${2:-/tmp/kelvaro-e2e}
PLACES=${3:-}
mkdir -p "$ARTIFACTS"
if [ -z "${DISPLAY:-}" ]; then
  echo "SKIP: no display" >&2
  exit 0
fi
WORK=$(mktemp -d)
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Screenshots are taken and looked at in the run's own folder and kept in
# ARTIFACTS when it ends, so runs side by side never read each other's.
SHOTS="$WORK/shots"
mkdir "$SHOTS"
unset QT_QPA_PLATFORMTHEME QT_QPA_PLATFORM
PIDS=()
cleanup() {
  for p in "${PIDS[@]:-}"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  cp "$SHOTS"/*.png "$ARTIFACTS"/ 2>/dev/null || true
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

# The program draws with the fonts the setup installs; screenshots taken
# without them show other metrics than the ones these tests were written for.
require_font() {  # family package
  fc-list -q ":family=$1" ||
    fail "the font \"$1\" is not installed: install the Debian package $2 (./build.sh test does)"
}
require_font "Liberation Sans" fonts-liberation2
require_font "WenQuanYi Micro Hei" fonts-wqy-microhei

# Sets a variable for each place that the program's windows have on this
# machine for a test, laid out over the database in dir (see places.cpp):
# "x y" for a point, "x y w h" for a rectangle. Each name given must be
# among them.
read_places() {  # dir test name...
  [ -x "$PLACES" ] || fail "no places helper (the third argument)"
  local dir=$1 test=$2 out name rest
  shift 2
  cp "$PLACES" "$dir/e2e_places"
  mkdir -m 700 "$WORK/places-runtime"
  out=$(cd "$dir" && XDG_RUNTIME_DIR="$WORK/places-runtime" QT_QPA_PLATFORM=offscreen ./e2e_places "$test" \
    2>"$WORK/places.log") ||
    fail "the places helper failed: $(cat "$WORK/places.log")"
  rm -rf "$dir/e2e_places" "$WORK/places-runtime"
  while read -r name rest; do
    [[ $name =~ ^[A-Z0-9_]+$ && $rest =~ ^-?[0-9]+( -?[0-9]+)*$ ]] && printf -v "$name" '%s' "$rest"
  done <<<"$out"
  for name in "$@"; do
    [ -n "${!name:-}" ] || fail "the program's windows give no place $name: $(cat "$WORK/places.log")"
  done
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

# Waits until no window has this title any more; fails after 10 seconds.
wait_gone() {  # title
  for _ in $(seq 100); do wait_window "$1" 1 >/dev/null || return 0; sleep 0.1; done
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

# Takes screenshots into png until the pixel at the screen point x y has the
# colour "r g b": a window may still be drawing after it is mapped or clicked,
# the longer the busier the machine. Fails after 20 seconds.
shot_until() {  # png x y "r g b"
  local end=$((SECONDS + 20))
  while :; do
    import -window root "$1"
    [ "$(pixel "$1" "$2" "$3")" = "$4" ] && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# Takes screenshots into png until the screen has stayed the same for about
# a second, but for a blinking text cursor (a few dozen pixels): all that is
# shown has been drawn. Fails after 20 seconds.
shot_settled() {  # png
  local end=$((SECONDS + 20)) before="$WORK/settling.png" same=0 differ
  import -window root "$before"
  while [ "$same" -lt 4 ]; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
    import -window root "$1"
    differ=$(compare -metric AE "$before" "$1" null: 2>&1 || true)
    if [[ $differ =~ ^[0-9]+$ ]] && [ "$differ" -le 60 ]; then
      same=$((same + 1))
    else
      same=0
      cp "$1" "$before"
    fi
  done
}

# Takes screenshots into png until "command png args..." succeeds, then until
# the screen has settled. Fails after 20 seconds.
shot_when() {  # png command args...
  local png=$1 end=$((SECONDS + 20))
  shift
  while :; do
    import -window root "$png"
    "$@" "$png" && break
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
  shot_settled "$png"
}

# Starts the program in a folder and waits for its main window; mx and my
# become that window's top-left corner on the screen.
start_main() {  # dir
  local id mw mh
  start_program "$1"
  id=$(wait_window "Kelvaro" 20) || no_main_window
  read -r mx my mw mh < <(window_geometry "$id")
}

# Fails, saying what the screen shows instead of the main window.
no_main_window() {
  local windows state=ended
  import -window root "$SHOTS/no-main-window.png" 2>/dev/null || true
  kill -0 "$LAST_PID" 2>/dev/null && state=running
  windows=$(xdotool search --name . getwindowname %@ 2>/dev/null | sort -u | tr '\n' ',' || true)
  fail "no main window (the program is $state; the windows named: ${windows:-none})"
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

shot_until_in_main() {  # png "x y" in the main window, "r g b"
  local x y
  read -r x y <<<"$2"
  shot_until "$1" $((mx + x)) $((my + y)) "$3"
}

# The main window's client panel below the dock grabber, cut out of a screenshot.
client_area() { convert "$1" -crop 780x483+$((mx + 10))+$((my + 62)) +repage "$2"; }

# A click on a disabled menu-bar item: the client panel must stay as the
# settled screenshot taken before (shot_settled) shows it.
click_disabled_item() {  # "x y" screenshot-before
  local differ
  client_area "$2" "$WORK/client-before.png"
  click_in_main "$1"
  sleep 1
  shot_settled "$WORK/menu-again.png" || fail "the window does not settle after the disabled menu item"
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

# Waits for the confirmation box that "修改" asks, takes a screenshot of it
# when given one, and presses its "&Yes" (BOX_YES, from read_places).
confirm_yes() {  # what (for the failure message) [png]
  local box X Y WIDTH HEIGHT SCREEN WINDOW bx by
  box=$(wait_window "Confirm" 10) || fail "no confirmation box for $1"
  [ -z "${2:-}" ] || import -window root "$2"
  eval "$(xdotool getwindowgeometry --shell "$box")"
  read -r bx by <<<"$BOX_YES"
  xdotool mousemove $((X + bx)) $((Y + by)) click 1
}
