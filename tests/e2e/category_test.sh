#!/usr/bin/env bash
# The category editor in the real program under X: "设置选项" > "联系人类别设置"
# opens it on the stored categories, "新增" and "增加" store a new one in
# Kelvaro.mdb, and it shows in the editor's grid; the skinned close ends it.
# The contacts window's category picker then offers the new category: picked
# there and stored with "修改", it becomes the contact's category.
source "$(dirname "$0")/common.bash"

MENU_SET="236 34"          # the "设置选项" caption in the main window's menu bar
MENU_KELVARO="140 34"      # the "Kelvaro" caption
PICK_CATEGORY="160 98"     # the category picker's button beside the contacts window's 类别 input
EDIT_BUTTON="399 338"      # the contacts window's "修改"
PICKER_OK="100 193"        # the picker's "确定" (at 63, 181, 75 x 25)
# Places in the editor (its client panel at 10, 50; the edits' panel at 260 of it).
NAME_EDIT="440 92"         # Category at 382, 82, 121 x 20
NEW_BUTTON="303 237"       # "新增" at 273, 226, 60 x 22
ADD_BUTTON="361 237"       # "增加" at 331, 226
CLOSE_BUTTON="526 10"      # the skinned close button at the right of the title

categories() { sqlite3 "$WORK/a/Kelvaro.mdb" "SELECT group_concat(SmallCate || ':' || ifnull(Mask, ''), ',') FROM (SELECT * FROM Category ORDER BY ID)"; }

install_program "$WORK/a"
sqlite3 "$WORK/a/Kelvaro.mdb" "INSERT INTO Category (SmallCate, Mask) VALUES ('同学', '大学'), ('同事', '公司');
  INSERT INTO AllPerson (ID, 姓名, 类别, 性别) VALUES (1, '张三', '同学', '男');"
start_main "$WORK/a"
click_at "$mx" "$my" "$MENU_SET"
sleep 0.3
import -window root "$ARTIFACTS/category-menu.png"
xdotool key Down Return
editor=$(wait_window "联系人类别设置" 10) || fail "no category editor"
sleep 0.5
read -r ex ey ew eh < <(window_geometry "$editor")
[ "$ew $eh" = "540 325" ] || fail "the editor is $ew x $eh"
import -window root "$ARTIFACTS/category-open.png"

click_at "$ex" "$ey" "$NEW_BUTTON"
click_at "$ex" "$ey" "$NAME_EDIT"
xdotool type --delay 60 " Family "
click_at "$ex" "$ey" "$ADD_BUTTON"
for _ in $(seq 50); do [ "$(categories)" = "同学:大学,同事:公司,Family:大学" ] && break; sleep 0.1; done
[ "$(categories)" = "同学:大学,同事:公司,Family:大学" ] || fail "the categories are '$(categories)' after 增加"
sleep 0.5
import -window root "$ARTIFACTS/category-added.png"
# The grid's third data row shows the new category (text pixels in its 类别 cell).
dark=$(convert "$ARTIFACTS/category-added.png" -crop "90x14+$((ex + 50))+$((ey + 50 + 1 + 18 + 2 * 18))" +repage \
  -colorspace Gray -threshold 50% -negate -format "%[fx:mean]" info:)
awk -v d="$dark" 'BEGIN { exit !(d > 0.01) }' || fail "the grid shows no third category ($dark)"

click_at "$ex" "$ey" "$CLOSE_BUTTON"
sleep 0.5
wait_window "联系人类别设置" 1 >/dev/null && fail "the editor is still open after its close button"

click_at "$mx" "$my" "$MENU_KELVARO"
sleep 1
click_at "$mx" "$my" "$PICK_CATEGORY"
picker=$(wait_window "请选择联系人类别" 10) || fail "no category picker"
sleep 0.3
read -r px py _ _ < <(window_geometry "$picker")
xdotool key End   # the last category of the list: the one just added
sleep 0.3
import -window root "$ARTIFACTS/category-picker.png"
click_at "$px" "$py" "$PICKER_OK"
sleep 0.5
import -window root "$ARTIFACTS/category-picked.png"
click_at "$mx" "$my" "$EDIT_BUTTON"
confirm_yes 修改
category() { sqlite3 "$WORK/a/Kelvaro.mdb" "SELECT 类别 FROM AllPerson WHERE ID = 1"; }
for _ in $(seq 50); do [ "$(category)" = "Family" ] && break; sleep 0.1; done
[ "$(category)" = "Family" ] || fail "the contact's category is '$(category)' after picking the new one"
echo "category: ok"
