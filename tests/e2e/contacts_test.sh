#!/usr/bin/env bash
# The contacts window in the real program under X: the "Kelvaro" menu docks
# it into the main window, a click on a row shows that contact, a name typed
# there and stored with "修改" lands in Kelvaro.mdb, and closing the window
# makes the menu item work again.
source "$(dirname "$0")/common.bash"

# Places in the main window (its top-left corner is 0, 0) come from the
# program's own layout (read_places, places.cpp): MENU_KELVARO (the "Kelvaro"
# caption in the menu bar), NAME_INPUT (inside Edit_name, right of its text),
# EDIT_BUTTON ("修改"), GRID_ROW2 (the 姓名 cell of the grid's second data
# row), GRID_BLANK (the grid below its rows), GRABBER_CLOSE (the close button
# at the right end of the dock grabber) and BOX_YES ("&Yes" of the question
# "修改" asks, in the box).

contact() {  # id -> "name|mobile"
  sqlite3 "$WORK/a/Kelvaro.mdb" "SELECT 姓名 || '|' || 移动电话 FROM AllPerson WHERE ID = $1"
}

install_program "$WORK/a"
sqlite3 "$WORK/a/Kelvaro.mdb" "INSERT INTO AllPerson (ID, 姓名, 类别, 性别, 移动电话, 目前住址) VALUES
  (1, '张三', '同学', '男', '13800000001', '长沙市岳麓区'),
  (2, '李四', '同事', '女', '13800000002', '武汉市江汉区'),
  (3, '王五', '朋友', '男', '13800000003', '广州市天河区');"
read_places "$WORK/a" contacts MENU_KELVARO NAME_INPUT EDIT_BUTTON GRID_ROW2 GRID_BLANK GRABBER_CLOSE BOX_YES
start_main "$WORK/a"
shot_until_in_main "$SHOTS/contacts-before.png" "$NAME_INPUT" "207 207 207" || fail "the client panel is not empty at start"

# 1. The menu item docks the window: the record panel's inputs and the grid fill the client panel.
click_in_main "$MENU_KELVARO"
shot_until_in_main "$SHOTS/contacts-docked.png" "$NAME_INPUT" "255 255 255" ||
  fail "no name input where the docked window shows it"
[ "$(rgb_at "$SHOTS/contacts-docked.png" "$GRID_BLANK")" = "255 255 255" ] || fail "no grid below the record panel"

# 2. A click on the second row shows 李四; a new name typed there is stored with "修改".
click_in_main "$GRID_ROW2"
click_in_main "$NAME_INPUT"
xdotool key ctrl+a
xdotool type --delay 50 "Lisi"
sleep 0.3
import -window root "$SHOTS/contacts-typed.png"
click_in_main "$EDIT_BUTTON"
confirm_yes 修改 "$SHOTS/contacts-confirm.png"
for _ in $(seq 200); do [ "$(contact 2)" = "Lisi|13800000002" ] && break; sleep 0.1; done
[ "$(contact 2)" = "Lisi|13800000002" ] || fail "contact 2 is '$(contact 2)' after 修改"
[ "$(contact 1)" = "张三|13800000001" ] || fail "contact 1 changed: '$(contact 1)'"
[ "$(contact 3)" = "王五|13800000003" ] || fail "contact 3 changed: '$(contact 3)'"
[ "$(sqlite3 "$WORK/a/Kelvaro.mdb" "SELECT 目前住址 FROM AllPerson WHERE ID = 2")" = "武汉市江汉区" ] || \
  fail "the other columns of contact 2 did not keep their values"
shot_settled "$SHOTS/contacts-changed.png" || fail "the window does not settle after 修改"

# 3. While the window is docked the menu item does nothing; closing the window
#    enables it again and the next click docks a new window.
click_disabled_item "$MENU_KELVARO" "$SHOTS/contacts-changed.png"
click_in_main "$GRABBER_CLOSE"
shot_until_in_main "$SHOTS/contacts-closed.png" "$NAME_INPUT" "207 207 207" || fail "the window is still shown after closing"
click_in_main "$MENU_KELVARO"
shot_until_in_main "$SHOTS/contacts-again.png" "$NAME_INPUT" "255 255 255" ||
  fail "the menu item did not dock a new window after closing"
echo "contacts: ok"
