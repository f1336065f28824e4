#!/usr/bin/env bash
# The pinyin-initial name picker in the real program under X: chosen from the
# contacts window's name input menu, it lists the names whose initials are
# typed, and "确定(&O)" writes the name picked among them into the name input,
# which "修改" then stores in Kelvaro.mdb.
source "$(dirname "$0")/common.bash"

# Places come from the program's own layout (read_places, places.cpp). In
# the main window: MENU_KELVARO, NAME_INPUT and EDIT_BUTTON (see
# contacts_test.sh). In the picker: PATTERN (Edit1), MATCH_ROW1 and
# MATCH_ROW2 (the first two rows of the matches, ListBox2), MATCH_ROW_AREA
# (inside its first row; the next rows follow at its height) and OK_BUTTON
# ("确定(&O)").

# The share of dark pixels in one row of the matches list of a screenshot.
dark_in_row() {  # png row(0-based)
  local x y w h
  read -r x y w h <<<"$MATCH_ROW_AREA"
  convert "$1" -crop "${w}x${h}+$((px + x))+$((py + y + h * $2))" +repage -colorspace Gray \
    -threshold 50% -negate -format "%[fx:mean]" info:
}
shows_name() { awk -v d="$(dark_in_row "$2" "$1")" 'BEGIN { exit !(d > 0.02) }'; }  # row png
two_matches() { shows_name 0 "$1" && shows_name 1 "$1"; }

install_program "$WORK/a"
sqlite3 "$WORK/a/Kelvaro.mdb" "INSERT INTO AllPerson (ID, 姓名, 类别, 性别) VALUES
  (1, '王五', '同学', '男'), (2, '赵四', '同事', '女'), (3, '李明', '朋友', '男'),
  (4, '张三', '同学', '男'), (5, '周', '同学', '女');"
read_places "$WORK/a" pinyin MENU_KELVARO NAME_INPUT EDIT_BUTTON PATTERN MATCH_ROW1 MATCH_ROW2 MATCH_ROW_AREA OK_BUTTON \
  BOX_YES
start_main "$WORK/a"
click_at "$mx" "$my" "$MENU_KELVARO"
shot_until_in_main "$WORK/docked.png" "$NAME_INPUT" "255 255 255" || fail "Kelvaro docked no contacts window"

# The name input's own menu: its one item opens the picker.
click_at "$mx" "$my" "$NAME_INPUT" 3
sleep 0.5
import -window root "$SHOTS/pinyin-menu.png"
xdotool key Down Return
picker=$(wait_window "输入拼音选择联系人!" 10) || fail "no pinyin picker"
read -r px py pw ph < <(window_geometry "$picker")
[ "$pw $ph" = "390 343" ] || fail "the picker is $pw x $ph"
shot_settled "$SHOTS/pinyin-open.png" || fail "the picker does not settle"
[ "$(dark_in_row "$SHOTS/pinyin-open.png" 0)" = "0" ] || fail "the matches list is not empty at opening"

click_at "$px" "$py" "$PATTERN"
xdotool type --delay 80 "zs"
shot_when "$SHOTS/pinyin-typed.png" two_matches || true
for row in 0 1; do
  dark=$(dark_in_row "$SHOTS/pinyin-typed.png" $row)
  awk -v d="$dark" 'BEGIN { exit !(d > 0.02) }' || fail "row $row of the matches shows no name ($dark)"
done
[ "$(dark_in_row "$SHOTS/pinyin-typed.png" 2)" = "0" ] || fail "a third name matches zs"

# The second match of zs is 赵四 (张三 sorts first); OK writes it into the
# name input of the contact shown (王五), and 修改 stores it there.
click_at "$px" "$py" "$MATCH_ROW2"
import -window root "$SHOTS/pinyin-picked.png"
click_at "$px" "$py" "$OK_BUTTON"
wait_gone "输入拼音选择联系人!" || fail "the picker is still open after OK"
shot_settled "$SHOTS/pinyin-written.png" || fail "the contacts window does not settle after OK"
click_at "$mx" "$my" "$EDIT_BUTTON"
confirm_yes 修改
name() { sqlite3 "$WORK/a/Kelvaro.mdb" "SELECT 姓名 FROM AllPerson WHERE ID = $1"; }
for _ in $(seq 200); do [ "$(name 1)" = "赵四" ] && break; sleep 0.1; done
[ "$(name 1)" = "赵四" ] || fail "contact 1 is named '$(name 1)' after the pick and 修改"
[ "$(name 2)" = "赵四" ] || fail "contact 2 changed: '$(name 2)'"
echo "pinyin: ok"
