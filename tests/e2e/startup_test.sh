#!/usr/bin/env bash
# The real program under X: splash, skinned main window, single instance,
# and a start without its database file.
source "$(dirname "$0")/common.bash"

click_bottom_centre() {  # window id: presses the box's single button
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 20)) click 1
}

# 1. Start: the splash first, the main window about a second later.
install_program "$WORK/a"
t0=$(date +%s%N)
start_program "$WORK/a"
FIRST=$LAST_PID
splash=$(wait_window "欢迎光临Vardel!" 10) || fail "no splash window"
read -r sx sy sw sh < <(window_geometry "$splash")
[ "$sx $sy $sw $sh" = "365 213 644 493" ] || fail "splash at $sx $sy $sw $sh"
main=$(wait_window "Kelvaro" 15) || fail "no main window"
t1=$(date +%s%N)
elapsed=$(( (t1 - t0) / 1000000 ))
[ "$elapsed" -ge 1000 ] || fail "main window after only $elapsed ms"
splash_shown() {
  local id
  id=$(xdotool search --name "^欢迎光临Vardel!\$" 2>/dev/null | head -1) && [ -n "$id" ] &&
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable
}
for _ in $(seq 100); do splash_shown || break; sleep 0.1; done
splash_shown && fail "splash still shown"

# 2. The main window: 800 x 555, centred, skinned.
read -r mx my mw mh < <(window_geometry "$main")
read -r scrw scrh < <(screen_size)
[ "$mw x $mh" = "800 x 555" ] || fail "main window is $mw x $mh"
[ "$mx" -eq $(( (scrw - 800) / 2 )) ] && [ "$my" -eq $(( (scrh - 555) / 2 )) ] || fail "main window at $mx,$my"
shot_until "$SHOTS/startup-main.png" $((mx + 400)) $((my + 300)) "207 207 207" ||
  fail "client panel pixel is $(pixel "$SHOTS/startup-main.png" $((mx + 400)) $((my + 300)))"
read -r r g b < <(pixel "$SHOTS/startup-main.png" $((mx + 400)) $((my + 12)))
[ "$b" -gt $((r + 30)) ] || fail "title bar pixel is not the skin's blue: $r $g $b"
read -r r g b < <(pixel "$SHOTS/startup-main.png" $((mx + 4)) $((my + 300)))
[ "$b" -gt $((r + 30)) ] || fail "left frame pixel is not the skin's: $r $g $b"
xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "main window is on the taskbar"

# 3. A second start warns and ends; the first keeps running unchanged.
start_program "$WORK/a"
SECOND=$LAST_PID
box=$(wait_window "郑重声明!" 10) || fail "no warning box"
import -window root "$SHOTS/startup-second-instance.png"
click_bottom_centre "$box"
for _ in $(seq 200); do kill -0 "$SECOND" 2>/dev/null || break; sleep 0.1; done
kill -0 "$SECOND" 2>/dev/null && fail "second instance still running"
kill -0 "$FIRST" 2>/dev/null || fail "first instance ended"
read -r mx2 my2 mw2 mh2 < <(window_geometry "$main")
[ "$mx2 $my2 $mw2 $mh2" = "$mx $my $mw $mh" ] || fail "first instance's window changed"
kill "$FIRST"; wait "$FIRST" 2>/dev/null || true
for _ in $(seq 50); do xdotool search --name "^Kelvaro\$" >/dev/null 2>&1 || break; sleep 0.1; done

# 4. Without Kelvaro.mdb: the engine's error, then the main window all the same.
install_program "$WORK/b" nodb
start_program "$WORK/b"
err=$(wait_window "Vardeldata" 15) || fail "no error box without the database"
import -window root "$SHOTS/startup-no-database.png"
click_bottom_centre "$err"
wait_window "Kelvaro" 10 >/dev/null || fail "no main window after the error"
[ ! -e "$WORK/b/Kelvaro.mdb" ] || fail "a database file was created"
echo "startup: ok (main window after $elapsed ms)"
