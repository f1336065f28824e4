#!/usr/bin/env bash
# The real program with a real notification area (trayer): the icon is
# there, a left click hides and shows the main window, the right button
# opens the drawn side-bar menu, and its "Exit" ends the program.
source "$(dirname "$0")/common.bash"

command -v trayer >/dev/null || fail "trayer is not installed (the test command installs it)"
trayer --edge bottom --align right --widthtype pixel --width 120 --height 32 \
  --transparent false --tint 0x404040 --SetDockType false >"$WORK/trayer.log" 2>&1 &
PIDS+=("$!")
for _ in $(seq 50); do xdotool search --name '^panel$' >/dev/null 2>&1 && break; sleep 0.1; done

install_program "$WORK/a"
start_program "$WORK/a"
PROGRAM=$LAST_PID
main=$(wait_window "Kelvaro" 15) || fail "no main window"
read -r mx my mw mh < <(window_geometry "$main")

# The program's small window inside the tray is its icon.
icon=""
for _ in $(seq 50); do
  for id in $(xdotool search --pid "$PROGRAM" 2>/dev/null || true); do
    read -r ix iy iw ih < <(window_geometry "$id")
    if [ "$iw" -le 64 ] && [ "$ih" -le 64 ] && xwininfo -id "$id" | grep -q IsViewable; then icon=$id; break 2; fi
  done
  sleep 0.1
done
[ -n "$icon" ] || fail "no tray icon"
read -r ix iy iw ih < <(window_geometry "$icon")
cx=$((ix + iw / 2)); cy=$((iy + ih / 2))
import -window root "$SHOTS/tray-icon.png"

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
wait_state() {  # id shown|hidden
  for _ in $(seq 50); do
    if [ "$2" = shown ]; then viewable "$1" && return 0; else viewable "$1" || return 0; fi
    sleep 0.1
  done
  return 1
}

# A left click hides the main window, the next one brings it back where it was.
xdotool mousemove "$cx" "$cy" click 1
wait_state "$main" hidden || fail "a click on the icon did not hide the main window"
kill -0 "$PROGRAM" 2>/dev/null || fail "the program ended"
sleep 0.6  # no double click with the next one
xdotool mousemove "$cx" "$cy" click 1
wait_state "$main" shown || fail "a second click did not show the main window"
read -r mx2 my2 mw2 mh2 < <(window_geometry "$main")
[ "$mx2 $my2 $mw2 $mh2" = "$mx $my $mw $mh" ] || fail "the main window came back at $mx2 $my2 $mw2 $mh2"

# The right button opens the drawn menu at the pointer.
sleep 0.6
xdotool mousemove "$cx" "$cy" click 3
menu=""
for _ in $(seq 50); do
  for id in $(xdotool search --pid "$PROGRAM" 2>/dev/null || true); do
    [ "$id" = "$main" ] || [ "$id" = "$icon" ] && continue
    read -r px py pw ph < <(window_geometry "$id")
    if [ "$ph" -gt 64 ] && [ "$pw" -lt 400 ] && viewable "$id"; then menu=$id; break 2; fi
  done
  sleep 0.1
done
[ -n "$menu" ] || fail "no tray menu"
sleep 0.3
read -r px py pw ph < <(window_geometry "$menu")
shot="$SHOTS/tray-menu.png"
import -window root "$shot"
convert "$shot" -crop "$((pw + 40))x$((ph + 40))+$((px - 20))+$((py - 20))" "$SHOTS/tray-menu-close.png"
# Inside the 1-pixel frame: the bar, blue at the top, darker at the bottom.
read -r r g b < <(pixel "$shot" $((px + 2)) $((py + 1)))
[ "$r" -lt 20 ] && [ "$g" -lt 20 ] && [ "$b" -gt 230 ] || fail "the bar's top is $r $g $b, not blue"
read -r r g b < <(pixel "$shot" $((px + 2)) $((py + ph - 3)))
[ "$b" -lt 60 ] || fail "the bar's bottom is $r $g $b, not near black"
# The rotated caption: white ink in the bar's columns, in a column taller than wide.
caption=$(convert "$shot" -crop "27x$((ph - 2))+$((px + 2))+$((py + 1))" +repage -channel R -separate \
  -threshold 60% -trim -format "%w %h" info:)
read -r tw th <<<"$caption"
[ "${th:-0}" -gt $((2 * ${tw:-0})) ] && [ "${th:-0}" -gt 40 ] || fail "no upright caption on the bar ($caption)"

# "Exit", the last item, ends the program and the icon goes with it.
xdotool mousemove $((px + 70)) $((py + ph - 10))
sleep 0.2
xdotool click 1
for _ in $(seq 50); do kill -0 "$PROGRAM" 2>/dev/null || break; sleep 0.1; done
kill -0 "$PROGRAM" 2>/dev/null && fail "Exit did not end the program"
viewable "$icon" && fail "the icon is still in the tray"
echo "tray: ok"
