#!/usr/bin/env bash
# Quick filter and search in the real program under X, on a database filled
# by gencontacts: a name typed into the name input and the "姓名" box clicked
# narrow the grid and the count box; "查询" with a value and an option lists
# the contacts whose column contains the value.
source "$(dirname "$0")/common.bash"

# Places in the main window (its top-left corner is 0, 0); see contacts_test.sh.
MENU_KELVARO="140 34"
NAME_INPUT="191 81"
NAME_BOX="567 335"           # the tick square of cbName (button bar at 12, 322)
SELECT_BUTTON="518 338"      # "查询"
COUNT_BOX="748 327 36 17"    # inside the count box (734, 3 of the bar, 40 x 21)
GRID_NAMES_X="66 106"        # inside the 姓名 column of the grid
GRID_ROWS_TOP=371           # from below the title row ...
GRID_ROWS_BOTTOM=446        # ... to the end of the fifth data row (rows are 15 high)
# Places in the search dialog (its top-left corner is 0, 0): the client panel
# at 10, 50; Panel1 at 0, 0 holds the group box at 79, 104; Panel2 at 0, 279.
OPTION_QQ="100 286"          # rbQQ at 6, 124 of the group box
OK_BUTTON="151 348"          # "确定(&O)" at 104, 7 of Panel2

# Pixel rows (row) or columns (col) of a rectangle in main-window coordinates
# that hold text: the lightest and darkest pixel differ clearly.
ink() {  # png x y w h row|col
  convert "$1" -crop "$4x$5+$((mx + $2))+$((my + $3))" +repage -colorspace gray txt:- |
    awk -F'[,: ]+' -v axis="$6" 'NR > 1 {
      k = axis == "row" ? $2 : $1
      v = $0; sub(/.*gray\(/, "", v); v = int(v)
      if (!(k in lo) || v < lo[k]) lo[k] = v
      if (!(k in hi) || v > hi[k]) hi[k] = v
      if (k > last) last = k
    } END {
      for (i = 0; i <= last; i++) { on = hi[i] - lo[i] > 25; lines += on; if (on && !inside) runs++; inside = on }
      print axis == "row" ? runs + 0 : lines + 0
    }'
}
# Columns of the count box that hold text: how wide its number is.
text_width() { read -r x y w h <<<"$COUNT_BOX"; ink "$1" "$x" "$y" "$w" "$h" col; }
# How many grid rows show a name: runs of pixel rows with text in the 姓名
# column below the title row (a selected row's light text counts too).
rows_with_names() {  # png
  local x1 x2
  read -r x1 x2 <<<"$GRID_NAMES_X"
  ink "$1" "$x1" "$GRID_ROWS_TOP" $((x2 - x1)) $((GRID_ROWS_BOTTOM - GRID_ROWS_TOP)) row
}

install_program "$WORK/a" nodb
"$(dirname "$BIN")/gencontacts" "$KELVARO_SOURCE_DIR/contacts/schema.sql" "$WORK/a/Kelvaro.mdb" 300 >/dev/null
sqlite3 "$WORK/a/Kelvaro.mdb" "UPDATE AllPerson SET 姓名 = 'Lisa' || ID WHERE ID IN (5, 17, 230);
  UPDATE AllPerson SET QQ = 'qq-e2e-' || ID WHERE ID IN (40, 41);"
[ "$(sqlite3 "$WORK/a/Kelvaro.mdb" "SELECT count(*) FROM AllPerson WHERE 姓名 LIKE '%Lisa%'")" = 3 ] || fail "sample data"
[ "$(sqlite3 "$WORK/a/Kelvaro.mdb" "SELECT count(*) FROM AllPerson WHERE QQ LIKE '%e2e%'")" = 2 ] || fail "sample data"

start_program "$WORK/a"
main=$(wait_window "Kelvaro" 20) || fail "no main window"
sleep 0.5
read -r mx my mw mh < <(window_geometry "$main")
click_at "$mx" "$my" "$MENU_KELVARO"
sleep 1
import -window root "$ARTIFACTS/filters-all.png"
all_width=$(text_width "$ARTIFACTS/filters-all.png")
[ "$(rows_with_names "$ARTIFACTS/filters-all.png")" = 5 ] || fail "the grid does not list the contacts at start"

# 1. "Lisa" typed into the name input, then the 姓名 box: three contacts listed.
click_at "$mx" "$my" "$NAME_INPUT"
xdotool key ctrl+a
xdotool type --delay 50 "Lisa"
click_at "$mx" "$my" "$NAME_BOX"
sleep 0.5
import -window root "$ARTIFACTS/filters-name.png"
rows=$(rows_with_names "$ARTIFACTS/filters-name.png")
[ "$rows" = 3 ] || fail "the name filter lists $rows rows, not 3"
name_width=$(text_width "$ARTIFACTS/filters-name.png")
# "3" against "300": one digit is well under half as wide as three.
[ "$name_width" -gt 0 ] && [ $((name_width * 2)) -lt "$all_width" ] || \
  fail "the count box does not show one digit (text $name_width px wide, 300 was $all_width px)"

# 2. "查询" with "e2e" and the QQ option: two contacts listed, no box ticked.
click_at "$mx" "$my" "$SELECT_BUTTON"
dialog=$(wait_window "请选择要查询的选项" 10) || fail "no search dialog"
read -r dx dy _ _ < <(window_geometry "$dialog")
xdotool type --delay 50 "e2e"      # the search input has the focus
click_at "$dx" "$dy" "$OPTION_QQ"
import -window root "$ARTIFACTS/filters-dialog.png"
click_at "$dx" "$dy" "$OK_BUTTON"
sleep 0.5
wait_window "请选择要查询的选项" 1 >/dev/null && fail "the search dialog is still open"
import -window root "$ARTIFACTS/filters-search.png"
rows=$(rows_with_names "$ARTIFACTS/filters-search.png")
[ "$rows" = 2 ] || fail "the search lists $rows rows, not 2"
tick_square() { convert "$1" -crop "12x12+$((mx + 561))+$((my + 329))" +repage "$2"; }
tick_square "$ARTIFACTS/filters-all.png" "$WORK/unticked.png"
tick_square "$ARTIFACTS/filters-name.png" "$WORK/ticked.png"
tick_square "$ARTIFACTS/filters-search.png" "$WORK/after.png"
[ "$(compare -metric AE "$WORK/ticked.png" "$WORK/unticked.png" null: 2>&1 || true)" != 0 ] || fail "the 姓名 box showed no tick"
[ "$(compare -metric AE "$WORK/after.png" "$WORK/unticked.png" null: 2>&1 || true)" = 0 ] || \
  fail "the 姓名 box is still ticked after the search"
echo "filters: ok"
