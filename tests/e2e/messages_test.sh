#!/usr/bin/env bash
# The message board in the real program under X: the "短信息" menu docks it
# into the main window showing the first message, a message typed after
# "新增加" and stored with "增加" lands in Kelvaro.mdb with its six values, and
# closing the board gives both docking menu items back.
source "$(dirname "$0")/common.bash"

# Places in the main window (its top-left corner is 0, 0). The docked board's
# client area starts at 10, 62: the client panel at 10, 50 and the dock
# grabber's 12 pixels. The input row lies at 11, 92 (tool bar 29 pixels,
# panel edges 1), the memo below it at 12, 141.
MENU_KELVARO="140 34"   # the "Kelvaro" caption in the menu bar
MENU_MESSAGE="185 34"   # the "短信息" caption
NEW_BUTTON="280 75"     # "新增加" (button at 250, 64, 60 x 22)
ADD_BUTTON="340 75"     # "增加" (button at 310, 64)
EDIT1="100 106"         # 节日 (input at 44, 98, 80 x 28), right of its text
EDIT2="341 106"         # 对象 (input at 285, 98)
EDIT3="457 106"         # 作者 (input at 401, 98)
EDIT4="589 106"         # 地址: (input at 533, 98)
MEMO="400 200"          # the memo, 12 .. 790 across, 141 .. 242 down
COUNT="690 110"         # the count box (at 680, 103, 40 x 21)
GRABBER_CLOSE="783 56"  # the close button at the right end of the dock grabber
NAME_INPUT="191 81"     # the contacts window's name input, where the board shows its tool bar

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
start_main "$WORK/a"
import -window root "$ARTIFACTS/messages-before.png"
[ "$(rgb_at "$ARTIFACTS/messages-before.png" "$EDIT1")" = "207 207 207" ] || fail "the client panel is not empty at start"

# 1. The menu item docks the board: the tool bar, the white inputs of the
#    first message and the grid fill the client panel.
click_in_main "$MENU_MESSAGE"
sleep 1
import -window root "$ARTIFACTS/messages-docked.png"
[ "$(rgb_at "$ARTIFACTS/messages-docked.png" "$EDIT1")" = "255 255 255" ] || fail "no 节日 input where the board shows it"
[ "$(rgb_at "$ARTIFACTS/messages-docked.png" "$MEMO")" = "255 255 255" ] || fail "no memo below the inputs"
[ "$(rgb_at "$ARTIFACTS/messages-docked.png" "700 500")" = "255 255 255" ] || fail "no grid below the memo"
[ "$(rgb_at "$ARTIFACTS/messages-docked.png" "$NEW_BUTTON")" != "255 255 255" ] || fail "no tool bar above the inputs"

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
import -window root "$ARTIFACTS/messages-typed.png"
click_in_main "$ADD_BUTTON"
expected="春节|朋友|自编|长沙|2024-02-10|新年快乐
Spring |All friends|me|Changsha 1|2024-02-10|Happy new year<CR><LF>and good luck"
for _ in $(seq 50); do [ "$(messages)" = "$expected" ] && break; sleep 0.1; done
[ "$(messages)" = "$expected" ] || fail "the stored messages are:
$(messages)"
sleep 0.5
import -window root "$ARTIFACTS/messages-added.png"

# 3. While the board is docked the menu items do nothing; closing it through
#    the grabber gives both back: "Kelvaro" docks the contacts window, and
#    after closing that, "短信息" docks a new board.
click_disabled_item "$MENU_KELVARO" "$ARTIFACTS/messages-added.png"
click_disabled_item "$MENU_MESSAGE" "$ARTIFACTS/messages-added.png"
click_in_main "$GRABBER_CLOSE"
sleep 0.5
import -window root "$ARTIFACTS/messages-closed.png"
[ "$(rgb_at "$ARTIFACTS/messages-closed.png" "$EDIT1")" = "207 207 207" ] || fail "the board is still shown after closing"
click_in_main "$MENU_KELVARO"
sleep 1
import -window root "$ARTIFACTS/messages-contacts.png"
[ "$(rgb_at "$ARTIFACTS/messages-contacts.png" "$NAME_INPUT")" = "255 255 255" ] || fail "Kelvaro did not dock the contacts window after the board closed"
click_in_main "$GRABBER_CLOSE"
sleep 0.5
click_in_main "$MENU_MESSAGE"
sleep 1
import -window root "$ARTIFACTS/messages-again.png"
[ "$(rgb_at "$ARTIFACTS/messages-again.png" "$EDIT1")" = "255 255 255" ] || fail "短信息 did not dock a new board after closing"
[ "$(rgb_at "$ARTIFACTS/messages-again.png" "$NAME_INPUT")" != "255 255 255" ] || fail "the closed contacts window still shows"
echo "messages: ok"
