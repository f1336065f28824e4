#!/usr/bin/env bash
# The shortcut creator in the real program under X, with a home folder of its
# own: "设置选项" > "创建快捷方式" opens the dialog, its three buttons write a
# shell link and a desktop entry each on the desktop, in the programs menu and
# among the programs started at login, and "OK" closes it. lnkinfo and
# desktop-file-validate read the files back.
source "$(dirname "$0")/common.bash"

command -v lnkinfo >/dev/null || fail "lnkinfo is missing (Debian package liblnk-utils)"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (Debian package desktop-file-utils)"

# Nothing may reach the real user's folders.
export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$XDG_CONFIG_HOME"
printf 'XDG_DESKTOP_DIR="$HOME/桌面"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"

# Places come from the program's own layout (read_places, places.cpp):
# MENU_SET (the "设置选项" caption in the menu bar) and, in the dialog (its
# top-left corner is 0, 0), the buttons BT_DESKTOP, BT_PROGRAM, BT_START and
# BT_OK.

install_program "$WORK/a"
read_places "$WORK/a" shortcuts MENU_SET BT_DESKTOP BT_PROGRAM BT_START BT_OK
start_main "$WORK/a"

# 1. The menu item opens the dialog.
click_in_main "$MENU_SET"
xdotool key Down Down Return
dialog=$(wait_window "创建快捷方式" 10) || fail "no shortcut creator after the menu item"
read -r dx dy dw dh < <(window_geometry "$dialog")
[ "$dw x $dh" = "320 x 273" ] || fail "the dialog is $dw x $dh"
shot_settled "$SHOTS/shortcuts-dialog.png" || fail "the dialog does not settle"

# 2. The three buttons.
click_at "$dx" "$dy" "$BT_DESKTOP"
click_at "$dx" "$dy" "$BT_PROGRAM"
click_at "$dx" "$dy" "$BT_START"
import -window root "$SHOTS/shortcuts-after-buttons.png"
xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable || fail "a shortcut button closed the dialog"

exe="$WORK/a/VardelData"
for link in "$HOME/桌面/Vardel.lnk" "$XDG_DATA_HOME/applications/Vardel/Vardel.lnk" \
            "$XDG_CONFIG_HOME/autostart/Vardel.lnk"; do
  [ -f "$link" ] || fail "no shortcut $link"
  info=$(lnkinfo "$link") || fail "lnkinfo cannot read $link: $info"
  grep -qF "$(printf 'Local path\t\t\t: %s' "$exe")" <<<"$info" || fail "$link does not point to $exe: $info"
  grep -qF "$(printf 'Working directory\t\t: %s/' "$WORK/a")" <<<"$info" || fail "$link has another working folder: $info"
  entry="${link%.lnk}.desktop"
  [ -x "$entry" ] || fail "no executable desktop entry $entry"
  out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate on $entry: $out"
  grep -qxF "Exec=\"$exe\"" "$entry" || fail "$entry runs something else: $(cat "$entry")"
  grep -qxF "Path=$WORK/a/" "$entry" || fail "$entry starts elsewhere: $(cat "$entry")"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -n "$icon" ] && head -c 4 "$icon" | grep -q PNG || fail "$entry has no icon picture: '$icon'"
done
cmp -s "$HOME/桌面/Vardel.lnk" "$XDG_CONFIG_HOME/autostart/Vardel.lnk" || fail "the shortcuts differ"

# 3. The desktop entry really starts the program: in its folder, as the desktop would.
(cd "$(sed -n 's/^Path=//p' "$HOME/桌面/Vardel.desktop")" && [ -x "$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$HOME/桌面/Vardel.desktop")" ]) ||
  fail "the desktop entry's program cannot be started"

# 4. "OK" closes the dialog; the main window stays.
click_at "$dx" "$dy" "$BT_OK"
for _ in $(seq 100); do xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable || break; sleep 0.1; done
xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable && fail "the dialog is still open after OK"
import -window root "$SHOTS/shortcuts-closed.png"
kill -0 "$LAST_PID" 2>/dev/null || fail "the program ended"
echo "shortcuts: ok"
