#!/usr/bin/env bash
# The category editor in the real program under X: "设置选项" > "联系人类别设置"
# opens it on the stored categories, "新增" and "增加" store a new one in
# Kelvaro.mdb, and it shows in the editor's grid; the skinned close ends it.
# The contacts window's category picker then offers the new category: picked
# there and stored with "修改", it becomes the contact's category.
source "$(dirname "$0")/common.bash"

# Places come from the program's own layout (read_places, places.cpp). In
# the main window: MENU_SET (the "设置选项" caption), MENU_KELVARO,
# NAME_INPUT, PICK_CATEGORY (the category picker's button beside the
# contacts window's 类别 input) and EDIT_BUTTON ("修改"). In the picker:
# PICKER_OK ("确定"). In the editor: NAME_EDIT, NEW_BUTTON ("新增"),
# ADD_BUTTON ("增加"), CLOSE_BUTTON (the skinned close button at the right of
# the title) and CATEGORY_ROW3 (the 类别 cell of its grid's third data row).

categories() { sqlite3 "$WORK/a/Kelvaro.mdb" "SELECT group_concat(SmallCate || ':' || ifnull(Mask, ''), ',') FROM (SELECT * FROM Category ORDER BY ID)"; }

install_program "$WORK/a"
sqlite3 "$WORK/a/Kelvaro.mdb" "INSERT INTO Category (SmallCate, Mask) VALUES ('同学', '大学'), ('同事', '公司');
  INSERT INTO AllPerson (ID, 姓名, 类别, 性别) VALUES (1, '张三', '同学', '男');"
read_places "$WORK/a" category MENU_SET MENU_KELVARO NAME_INPUT PICK_CATEGORY EDIT_BUTTON PICKER_OK NAME_EDIT \
  NEW_BUTTON ADD_BUTTON CLOSE_BUTTON CATEGORY_ROW3 BOX_YES
# The share of dark pixels inside the 类别 cell of the editor's third data row.
third_row_dark() {  # png
  local x y w h
  read -r x y w h <<<"$CATEGORY_ROW3"
  convert "$1" -crop "$((w - 2))x$((h - 2))+$((ex + x + 1))+$((ey + y + 1))" +repage \
    -colorspace Gray -threshold 50% -negate -format "%[fx:mean]" info:
}
third_row_shows() { awk -v d="$(third_row_dark "$1")" 'BEGIN { exit !(d > 0.01) }'; }

start_main "$WORK/a"
click_at "$mx" "$my" "$MENU_SET"
sleep 0.3
import -window root "$SHOTS/category-menu.png"
xdotool key Down Return
editor=$(wait_window "联系人类别设置" 10) || fail "no category editor"
read -r ex ey ew eh < <(window_geometry "$editor")
[ "$ew $eh" = "540 325" ] || fail "the editor is $ew x $eh"
shot_settled "$SHOTS/category-open.png" || fail "the editor does not settle"

click_at "$ex" "$ey" "$NEW_BUTTON"
click_at "$ex" "$ey" "$NAME_EDIT"
xdotool type --delay 60 " Family "
click_at "$ex" "$ey" "$ADD_BUTTON"
for _ in $(seq 200); do [ "$(categories)" = "同学:大学,同事:公司,Family:大学" ] && break; sleep 0.1; done
[ "$(categories)" = "同学:大学,同事:公司,Family:大学" ] || fail "the categories are '$(categories)' after 增加"
# The grid's third data row shows the new category (text pixels in its 类别 cell).
shot_when "$SHOTS/category-added.png" third_row_shows ||
  fail "the grid shows no third category ($(third_row_dark "$SHOTS/category-added.png"))"

click_at "$ex" "$ey" "$CLOSE_BUTTON"
wait_gone "联系人类别设置" || fail "the editor is still open after its close button"

click_at "$mx" "$my" "$MENU_KELVARO"
shot_until_in_main "$WORK/docked.png" "$NAME_INPUT" "255 255 255" || fail "Kelvaro docked no contacts window"
click_at "$mx" "$my" "$PICK_CATEGORY"
picker=$(wait_window "请选择联系人类别" 10) || fail "no category picker"
read -r px py _ _ < <(window_geometry "$picker")
xdotool key End   # the last category of the list: the one just added
sleep 0.3
import -window root "$SHOTS/category-picker.png"
click_at "$px" "$py" "$PICKER_OK"
wait_gone "请选择联系人类别" || fail "the picker is still open after 确定"
shot_settled "$SHOTS/category-picked.png" || fail "the contacts window does not settle after the pick"
click_at "$mx" "$my" "$EDIT_BUTTON"
confirm_yes 修改
category() { sqlite3 "$WORK/a/Kelvaro.mdb" "SELECT 类别 FROM AllPerson WHERE ID = 1"; }
for _ in $(seq 200); do [ "$(category)" = "Family" ] && break; sleep 0.1; done
[ "$(category)" = "Family" ] || fail "the contact's category is '$(category)' after picking the new one"
echo "category: ok"
