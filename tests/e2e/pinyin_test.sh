#!/usr/bin/env bash
# The pinyin-initial name picker in the real program under X: chosen from the
# contacts window's name input menu, it lists the names whose initials are
# typed, and "确定(&O)" writes the name picked among them into the name input,
# which "修改" then stores in Kelvaro.mdb.
source "$(dirname "$0")/common.bash"

# Places in the main window (see contacts_test.sh).
MENU_KELVARO="140 34"
NAME_INPUT="191 81"
EDIT_BUTTON="399 338"
# Places in the picker (its client panel at 10, 50; the right-hand panel at
# 184, 1 of the upper panel; the buttons' panel at 0, 242).
PATTERN="286 96"            # Edit1 at 226, 86, 121 x 20
MATCH_ROW1="260 142"        # ListBox2 at 226, 135: its rows are 12 pixels high
MATCH_ROW2="260 154"
OK_BUTTON="142 312"         # "确定(&O)" at 105, 300, 75 x 25
MATCHES_AREA="115x36+229+137"  # the first three rows of ListBox2

# The share of dark pixels in one row of the matches list of a screenshot.
dark_in_row() {  # png row(0-based)
  convert "$1" -crop "115x12+$((px + 229))+$((py + 137 + 12 * $2))" +repage -colorspace Gray \
    -threshold 50% -negate -format "%[fx:mean]" info:
}

install_program "$WORK/a"
sqlite3 "$WORK/a/Kelvaro.mdb" "INSERT INTO AllPerson (ID, 姓名, 类别, 性别) VALUES
  (1, '王五', '同学', '男'), (2, '赵四', '同事', '女'), (3, '李明', '朋友', '男'),
  (4, '张三', '同学', '男'), (5, '周', '同学', '女');"
start_main "$WORK/a"
click_at "$mx" "$my" "$MENU_KELVARO"
sleep 1

# The name input's own menu: its one item opens the picker.
click_at "$mx" "$my" "$NAME_INPUT" 3
sleep 0.5
import -window root "$ARTIFACTS/pinyin-menu.png"
xdotool key Down Return
picker=$(wait_window "输入拼音选择联系人!" 10) || fail "no pinyin picker"
sleep 0.5
read -r px py pw ph < <(window_geometry "$picker")
[ "$pw $ph" = "390 343" ] || fail "the picker is $pw x $ph"
import -window root "$ARTIFACTS/pinyin-open.png"
[ "$(dark_in_row "$ARTIFACTS/pinyin-open.png" 0)" = "0" ] || fail "the matches list is not empty at opening"

click_at "$px" "$py" "$PATTERN"
xdotool type --delay 80 "zs"
sleep 0.5
import -window root "$ARTIFACTS/pinyin-typed.png"
for row in 0 1; do
  dark=$(dark_in_row "$ARTIFACTS/pinyin-typed.png" $row)
  awk -v d="$dark" 'BEGIN { exit !(d > 0.02) }' || fail "row $row of the matches shows no name ($dark)"
done
[ "$(dark_in_row "$ARTIFACTS/pinyin-typed.png" 2)" = "0" ] || fail "a third name matches zs"

# The second match of zs is 赵四 (张三 sorts first); OK writes it into the
# name input of the contact shown (王五), and 修改 stores it there.
click_at "$px" "$py" "$MATCH_ROW2"
import -window root "$ARTIFACTS/pinyin-picked.png"
click_at "$px" "$py" "$OK_BUTTON"
sleep 0.5
wait_window "输入拼音选择联系人!" 1 >/dev/null && fail "the picker is still open after OK"
import -window root "$ARTIFACTS/pinyin-written.png"
click_at "$mx" "$my" "$EDIT_BUTTON"
confirm_yes 修改
name() { sqlite3 "$WORK/a/Kelvaro.mdb" "SELECT 姓名 FROM AllPerson WHERE ID = $1"; }
for _ in $(seq 50); do [ "$(name 1)" = "赵四" ] && break; sleep 0.1; done
[ "$(name 1)" = "赵四" ] || fail "contact 1 is named '$(name 1)' after the pick and 修改"
[ "$(name 2)" = "赵四" ] || fail "contact 2 changed: '$(name 2)'"
echo "pinyin: ok"
