#!/usr/bin/env bash
# The real program under a real window manager (openbox), on an X server of
# its own: the skinned title drag, the skinned minimise button and restoring,
# no taskbar entry, a floating contacts window docking again when dragged
# over the dock panel, the window manager's close of the floating window,
# and the activation coming back after a message box, a menu entry and a
# modal window.
source "$(dirname "$0")/common.bash"

command -v openbox >/dev/null || fail "openbox is not installed (Debian package openbox; ./build.sh test installs it)"
command -v Xvfb >/dev/null || fail "Xvfb is not installed"

# An X server and a window manager of this test's own, so that nothing else
# on the suite's display can take the pointer or the focus.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>"$WORK/xvfb.log")
PIDS+=($!)
read -r -t 20 number <&3 || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
export DISPLAY=":$number"
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start: $(cat "$WORK/openbox.log")"

shot() { import -window root "$SHOTS/wm-$1.png"; }
read_xy() { read -r "$1" "$2" <<<"$3"; }  # x-variable y-variable "x y"

# Polls a condition (a command) for up to 10 seconds.
until_true() {
  local i
  for ((i = 0; i < 100; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

read_geometry() {  # window id -> sets GX GY GW GH (the client area on the screen)
  read -r GX GY GW GH < <(window_geometry "$1")
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
hidden() { ! viewable "$1"; }
parent_of() { xwininfo -tree -id "$1" 2>/dev/null | awk '/Parent window id:/ {print $4}'; }
# The window lies inside the other one (a docked window is the main window's child now), or is gone.
inside_or_gone() {  # id ancestor
  local id=$1 root
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  xwininfo -id "$id" >/dev/null 2>&1 || return 0
  while [ -n "$id" ] && [ "$(( id ))" != "$(( root ))" ]; do
    [ "$(( id ))" = "$(( $2 ))" ] && return 0
    id=$(parent_of "$id")
  done
  return 1
}
net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
is_iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
active_window() { xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}'; }
is_active() { [ "$(( $(active_window) ))" = "$(( $1 ))" ]; }

click_at() {  # screen x y
  xdotool mousemove "$1" "$2"
  sleep 0.15
  xdotool click 1
  sleep 0.3
}
click_in_main() {  # x y in the main window
  read_geometry "$main"
  click_at $((GX + $1)) $((GY + $2))
}

# Slow steps, so the program and the window manager see every move of a drag.
drag() {  # from-x from-y to-x to-y (screen)
  local i steps=12
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove $(($1 + ($3 - $1) * i / steps)) $(($2 + ($4 - $2) * i / steps))
    sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 0.5
}

rgb_in_main() {  # png x y (in the main window)
  pixel "$1" $((GX + $2)) $((GY + $3))
}

# The menu bar's buttons, found on the screen: the bar's row (the cool bar at
# 80, 25, 345 wide and 17 high) is cut into runs of columns that hold dark
# caption pixels; two runs closer than 5 pixels belong to one caption. Prints
# the centre x of every caption, in the main window's coordinates.
menu_captions() {  # png
  local x0=$((GX + 80)) y0=$((GY + 25))
  convert "$1" -crop 345x17+$x0+$y0 +repage -colorspace gray -threshold 40% -negate \
    -scale 345x1! -threshold 1% -negate txt:- |
    awk -F'[,: ]+' 'NR > 1 { dark = ($0 ~ /#000000|black/); x = $1
        if (dark) { if (start < 0 || x - last > 5) { if (start >= 0) print int((start + last) / 2) + 80; start = x } last = x } }
      BEGIN { start = -1 } END { if (start >= 0) print int((start + last) / 2) + 80 }'
}

contact() {  # id -> name
  sqlite3 "$WORK/a/Kelvaro.mdb" "SELECT 姓名 FROM AllPerson WHERE ID = $1"
}

install_program "$WORK/a"
sqlite3 "$WORK/a/Kelvaro.mdb" "INSERT INTO AllPerson (ID, 姓名, 类别, 性别, 移动电话) VALUES
  (1, '张三', '同学', '男', '13800000001'), (2, '李四', '同事', '女', '13800000002');"
# The contacts window's name input and "修改", from the program's own layout
# (read_places, places.cpp).
read_places "$WORK/a" window_manager NAME_INPUT EDIT_BUTTON
start_program "$WORK/a"
main=$(wait_window "Kelvaro" 20) || fail "no main window"
until_true is_active "$main" || fail "the main window is not active after the start"
sleep 0.5
read_geometry "$main"
[ "$GW x $GH" = "800 x 555" ] || fail "main window is $GW x $GH"
shot start

# 1. No taskbar entry, as the window manager reports it.
net_state "$main" | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "main window is on the taskbar: $(net_state "$main")"

# 2. Dragging the skinned title moves the window by the pointer's way; the size stays.
read_geometry "$main"
x0=$GX y0=$GY
drag $((GX + GW * 3 / 4)) $((GY + 12)) $((GX + GW * 3 / 4 - 70)) $((GY + 12 + 45))
read_geometry "$main"
[ "$GX $GY" = "$((x0 - 70)) $((y0 + 45))" ] || fail "title drag moved the window from $x0,$y0 to $GX,$GY"
[ "$GW x $GH" = "800 x 555" ] || fail "title drag resized the window to $GW x $GH"
shot dragged

# 3. The skinned minimise button (left of the close button: W - 39, 6, 17 x 19). This
#    server has no notification area, so no tray icon could bring a hidden window back:
#    the window minimises and the program takes a taskbar button, so the user can reach
#    it; activating the window restores it where it was.
click_in_main $((GW - 39 + 8)) $((6 + 9))
until_true is_iconic "$main" || fail "the minimise button did not minimise: $(xprop -id "$main" WM_STATE)"
net_state "$main" | grep -q _NET_WM_STATE_HIDDEN || fail "minimised window not hidden: $(net_state "$main")"
net_state "$main" | grep -q _NET_WM_STATE_SKIP_TASKBAR && fail "the minimised window has no taskbar button: $(net_state "$main")"
shot minimised
xdotool windowactivate "$main"
until_true viewable "$main" || fail "the minimised window did not come back"
until_true is_active "$main" || fail "the restored window is not active"
sleep 0.5
read_geometry "$main"
[ "$GX $GY $GW $GH" = "$((x0 - 70)) $((y0 + 45)) 800 555" ] || fail "restored at $GX,$GY ($GW x $GH)"
net_state "$main" | grep -q _NET_WM_STATE_HIDDEN && fail "the restored window is still hidden"
shot restored

# The menu bar's captions, left to right: File, Kelvaro, 短信息, 设置选项, Help.
mapfile -t MENU < <(menu_captions "$SHOTS/wm-restored.png")
[ "${#MENU[@]}" -eq 5 ] || fail "found ${#MENU[@]} menu captions (${MENU[*]:-}) in the menu bar"
MENU_Y=$((25 + 8))

# 4. The contacts window docks; dragged out by its grabber it floats; dragged by
#    the window manager's title bar back over the dock panel it docks again.
read_xy NAME_INPUT_X NAME_INPUT_Y "$NAME_INPUT"
docked() {
  shot probe
  read_geometry "$main"
  [ "$(rgb_in_main "$SHOTS/wm-probe.png" $NAME_INPUT_X $NAME_INPUT_Y)" = "255 255 255" ]
}
undocked() { ! docked; }
click_in_main "${MENU[1]}" $MENU_Y
until_true docked || fail "the Kelvaro menu item docked no contacts window"
shot docked
read_geometry "$main"
drag $((GX + 300)) $((GY + 56)) $((GX + 300)) $((GY + GH + 150))
float=$(wait_window "PruvoKelvaro" 10) || fail "dragging the grabber out of the panel made no floating window"
until_true undocked || fail "the floating window still shows in the panel"
shot floating
xprop -id "$float" _NET_FRAME_EXTENTS | grep -q '=' || fail "the floating window has no frame of the window manager"
read -r _ _ top _ < <(xprop -id "$float" _NET_FRAME_EXTENTS | awk -F'= ' '{gsub(",", ""); print $2}')
read_geometry "$float"
fx=$((GX + GW / 3)) fy=$((GY - top / 2))
read_geometry "$main"
drag "$fx" "$fy" $((GX + GW / 2)) $((GY + GH / 2))
shot dropped
until_true inside_or_gone "$float" "$main" || fail "dropped over the panel, the floating window stays a window of its own"
until_true docked || fail "dropped over the panel, the contacts window did not dock again"
shot docked-again

# 5. After a confirmation box answered with a plain N, the main window is active again:
#    its title shows the active art, and the keyboard reaches its focused control.
click_in_main $NAME_INPUT_X $NAME_INPUT_Y
xdotool key ctrl+a
xdotool type --delay 40 "Kai"
read_xy EDIT_X EDIT_Y "$EDIT_BUTTON"
click_in_main "$EDIT_X" "$EDIT_Y"
box=$(wait_window "Confirm" 10) || fail "no confirmation box for 修改"
until_true is_active "$box" || fail "the confirmation box is not active"
shot confirm
read_geometry "$main"
title_inactive=$(rgb_in_main "$SHOTS/wm-confirm.png" $((GW / 2)) 12)
xdotool key n
until_true hidden "$box" || fail "a plain N did not answer the confirmation box"
until_true is_active "$main" || fail "the main window is not active after the box: $(active_window)"
sleep 0.5
shot after-box
title_active=$(rgb_in_main "$SHOTS/wm-after-box.png" $((GW / 2)) 12)
[ "$title_active" != "$title_inactive" ] || fail "the title keeps its inactive art ($title_active) after the box"
read -r r g b <<<"$title_active"
[ "$b" -gt $((r + 30)) ] || fail "the title art after the box is not the active blue: $title_active"
[ "$(contact 1)" = "张三" ] || fail "N stored the change: '$(contact 1)'"
# The keyboard focus is back on 修改, which the click gave it: Space presses it again.
xdotool key space
box=$(wait_window "Confirm" 10) || fail "Space after the box did not reach 修改"
xdotool key y
until_true hidden "$box" || fail "a plain Y did not answer the confirmation box"
until_true test "$(contact 1)" = "Kai" || fail "Y did not store the change: '$(contact 1)'"
until_true is_active "$main" || fail "the main window is not active after the second box"

# 6. A menu entry that opens a modal window (Help, Welcome): the menu-bar button
#    is not outlined afterwards, and the main window is active again.
shot before-menu
read_geometry "$main"
help_x=$((${MENU[4]} - 12))
rest=$(rgb_in_main "$SHOTS/wm-before-menu.png" "$help_x" 26)
click_in_main "${MENU[4]}" $MENU_Y
sleep 0.3
# The drop-down (the program's one unmanaged window) holds two entries: the
# second, "Welcome", is its lower half.
popup=""
for id in $(xdotool search --pid "$LAST_PID" 2>/dev/null); do
  [ "$id" != "$main" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' &&
    xwininfo -id "$id" | grep -q 'Override Redirect State: yes' && popup=$id
done
[ -n "$popup" ] || fail "the Help menu dropped nothing"
read_geometry "$popup"
click_at $((GX + GW / 2)) $((GY + GH * 3 / 4))
splash=$(wait_window "欢迎光临Vardel!" 10) || fail "Welcome showed no splash"
shot splash
read_geometry "$splash"
click_at $((GX + 48 + 37)) $((GY + 416 + 12))   # "OK!" (48, 416, 75 x 25)
until_true hidden "$splash" || fail "OK! did not close the splash"
xdotool mousemove 5 5
until_true is_active "$main" || fail "the main window is not active after the splash"
sleep 0.5
shot after-menu
read_geometry "$main"
[ "$(rgb_in_main "$SHOTS/wm-after-menu.png" "$help_x" 26)" = "$rest" ] || \
  fail "the Help button keeps a frame after its entry ran"

# 7. The window manager's own close of the floating window gives the menu items back.
read_geometry "$main"
xdotool mousemove $((GX + 300)) $((GY + 56))
sleep 0.2
xdotool click --repeat 2 --delay 80 1
float2=$(wait_window "PruvoKelvaro" 10) || fail "a double click on the grabber made no floating window"
shot floating-again
xdotool windowactivate --sync "$float2"
xdotool key alt+F4
until_true hidden "$float2" || fail "the window manager's close left the floating window shown"
until_true undocked || fail "the closed window shows in the panel"
click_in_main "${MENU[1]}" $MENU_Y
until_true docked || fail "after the window manager's close the Kelvaro item docked nothing"
shot closed-and-again
echo "window manager: ok"
