#!/usr/bin/env bash
# The message board in the real program under X: the "短信息" menu docks it
# into the main window showing the first message, a message typed after
# "新增加" and stored with "增加" lands in Kelvaro.mdb with its six values, and
# closing the board gives both docking menu items back.
source "$(dirname "$0")/common.bash"

# Places in the main window (its top-left corner is 0, 0) come from the
# program's own layout (read_places, places.cpp): MENU_KELVARO and
# MENU_MESSAGE (the "Kelvaro" and "短信息" captions), NEW_BUTTON ("新增加"),
# ADD_BUTTON ("增加"), EDIT1 .. EDIT4 (the 节日, 对象, 作者 and 地址 inputs,
# right of their text), MEMO, GRID_BLANK (the board's grid below its
# rows), GRABBER_CLOSE (the close button at the right end of the dock grabber)
# and NAME_INPUT (the contacts window's name input, where the board shows its
# tool bar).

type_into() {  # "x y" text
  click_in_main "$1"
  xdotool key ctrl+a
  xdotool type --delay 40 "$2"
  sleep 0.2
}

# The stored messages, one a line: the six values with CR and LF spelt out.
messages() {
  sqlite3 -separator '|' "$WORK/a/Kelvaro.mdb" "SELECT 节日, 对象, \"作者、来源\", 地址, 日期,
    replace(replace(内容, char(13), '<CR>'), char(10), '<LF>') FROM MyMessage ORDER BY ID"
}

install_program "$WORK/a"
sqlite3 "$WORK/a/Kelvaro.mdb" "INSERT INTO MyMessage (节日, 对象, \"作者、来源\", 地址, 日期, 内容) VALUES
  ('春节', '朋友', '自编', '长沙', '2024-02-10', '新年快乐');"
read_places "$WORK/a" messages MENU_KELVARO MENU_MESSAGE NEW_BUTTON ADD_BUTTON EDIT1 EDIT2 EDIT3 EDIT4 MEMO GRID_BLANK \
  GRABBER_CLOSE NAME_INPUT
start_main "$WORK/a"
shot_until_in_main "$SHOTS/messages-before.png" "$EDIT1" "207 207 207" || fail "the client panel is not empty at start"

# 1. The menu item docks the board: the tool bar, the white inputs of the
#    first message and the grid fill the client panel.
click_in_main "$MENU_MESSAGE"
shot_until_in_main "$SHOTS/messages-docked.png" "$EDIT1" "255 255 255" || fail "no 节日 input where the board shows it"
[ "$(rgb_at "$SHOTS/messages-docked.png" "$MEMO")" = "255 255 255" ] || fail "no memo below the inputs"
[ "$(rgb_at "$SHOTS/messages-docked.png" "$GRID_BLANK")" = "255 255 255" ] || fail "no grid below the memo"
[ "$(rgb_at "$SHOTS/messages-docked.png" "$NEW_BUTTON")" != "255 255 255" ] || fail "no tool bar above the inputs"

# 2. "新增加" empties all but the date; the typed message is stored by "增加".
click_in_main "$NEW_BUTTON"
type_into "$EDIT1" "Spring "
type_into "$EDIT2" "All friends"
type_into "$EDIT3" "me"
type_into "$EDIT4" "Changsha 1"
click_in_main "$MEMO"
xdotool type --delay 40 "Happy new year"
xdotool key Return
xdotool type --delay 40 "and good luck"
sleep 0.3
import -window root "$SHOTS/messages-typed.png"
click_in_main "$ADD_BUTTON"
expected="春节|朋友|自编|长沙|2024-02-10|新年快乐
Spring |All friends|me|Changsha 1|2024-02-10|Happy new year<CR><LF>and good luck"
for _ in $(seq 200); do [ "$(messages)" = "$expected" ] && break; sleep 0.1; done
[ "$(messages)" = "$expected" ] || fail "the stored messages are:
$(messages)"
shot_settled "$SHOTS/messages-added.png" || fail "the board does not settle after 增加"

# 3. While the board is docked the menu items do nothing; closing it through
#    the grabber gives both back: "Kelvaro" docks the contacts window, and
#    after closing that, "短信息" docks a new board.
click_disabled_item "$MENU_KELVARO" "$SHOTS/messages-added.png"
click_disabled_item "$MENU_MESSAGE" "$SHOTS/messages-added.png"
click_in_main "$GRABBER_CLOSE"
shot_until_in_main "$SHOTS/messages-closed.png" "$EDIT1" "207 207 207" || fail "the board is still shown after closing"
click_in_main "$MENU_KELVARO"
shot_until_in_main "$SHOTS/messages-contacts.png" "$NAME_INPUT" "255 255 255" ||
  fail "Kelvaro did not dock the contacts window after the board closed"
click_in_main "$GRABBER_CLOSE"
shot_until_in_main "$WORK/contacts-closed.png" "$NAME_INPUT" "207 207 207" || fail "the contacts window is still shown after closing"
click_in_main "$MENU_MESSAGE"
shot_until_in_main "$SHOTS/messages-again.png" "$EDIT1" "255 255 255" || fail "短信息 did not dock a new board after closing"
[ "$(rgb_at "$SHOTS/messages-again.png" "$NAME_INPUT")" != "255 255 255" ] || fail "the closed contacts window still shows"
echo "messages: ok"
