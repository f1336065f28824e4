#!/usr/bin/env bash
# Quick filter and search in the real program under X, on a database filled
# by gencontacts: a name typed into the name input and the "姓名" box clicked
# narrow the grid and the count box; "查询" with a value and an option lists
# the contacts whose column contains the value.
source "$(dirname "$0")/common.bash"

# Places come from the program's own layout (read_places, places.cpp). In
# the main window (its top-left corner is 0, 0): MENU_KELVARO, NAME_INPUT,
# NAME_BOX and NAME_TICK (the tick square of cbName: its middle, its
# rectangle), SELECT_BUTTON ("查询"), COUNT_BOX (inside the count box),
# GRID_NAMES_X (inside the 姓名 column of the grid), GRID_ROWS_TOP and
# GRID_ROWS_BOTTOM (from below the title row to the end of the fifth data
# row). In the search dialog (its top-left corner is 0, 0): OPTION_QQ (rbQQ)
# and OK_BUTTON ("确定(&O)").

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
rows_are() { [ "$(rows_with_names "$2")" = "$1" ]; }  # n png

install_program "$WORK/a" nodb
"$(dirname "$BIN")/gencontacts" "$KELVARO_SOURCE_DIR/contacts/schema.sql" "$WORK/a/Kelvaro.mdb" 300 >/dev/null
sqlite3 "$WORK/a/Kelvaro.mdb" "UPDATE AllPerson SET 姓名 = 'Lisa' || ID WHERE ID IN (5, 17, 230);
  UPDATE AllPerson SET QQ = 'qq-e2e-' || ID WHERE ID IN (40, 41);"
[ "$(sqlite3 "$WORK/a/Kelvaro.mdb" "SELECT count(*) FROM AllPerson WHERE 姓名 LIKE '%Lisa%'")" = 3 ] || fail "sample data"
[ "$(sqlite3 "$WORK/a/Kelvaro.mdb" "SELECT count(*) FROM AllPerson WHERE QQ LIKE '%e2e%'")" = 2 ] || fail "sample data"

read_places "$WORK/a" filters MENU_KELVARO NAME_INPUT NAME_BOX NAME_TICK SELECT_BUTTON COUNT_BOX GRID_NAMES_X GRID_ROWS_TOP \
  GRID_ROWS_BOTTOM OPTION_QQ OK_BUTTON
start_main "$WORK/a"
click_at "$mx" "$my" "$MENU_KELVARO"
shot_when "$SHOTS/filters-all.png" rows_are 5 || true
all_width=$(text_width "$SHOTS/filters-all.png")
[ "$(rows_with_names "$SHOTS/filters-all.png")" = 5 ] || fail "the grid does not list the contacts at start"

# 1. "Lisa" typed into the name input, then the 姓名 box: three contacts listed.
click_at "$mx" "$my" "$NAME_INPUT"
xdotool key ctrl+a
xdotool type --delay 50 "Lisa"
click_at "$mx" "$my" "$NAME_BOX"
shot_when "$SHOTS/filters-name.png" rows_are 3 || true
rows=$(rows_with_names "$SHOTS/filters-name.png")
[ "$rows" = 3 ] || fail "the name filter lists $rows rows, not 3"
name_width=$(text_width "$SHOTS/filters-name.png")
# "3" against "300": one digit is well under half as wide as three.
[ "$name_width" -gt 0 ] && [ $((name_width * 2)) -lt "$all_width" ] || \
  fail "the count box does not show one digit (text $name_width px wide, 300 was $all_width px)"

# 2. "查询" with "e2e" and the QQ option: two contacts listed, no box ticked.
click_at "$mx" "$my" "$SELECT_BUTTON"
dialog=$(wait_window "请选择要查询的选项" 10) || fail "no search dialog"
read -r dx dy _ _ < <(window_geometry "$dialog")
xdotool type --delay 50 "e2e"      # the search input has the focus
click_at "$dx" "$dy" "$OPTION_QQ"
import -window root "$SHOTS/filters-dialog.png"
click_at "$dx" "$dy" "$OK_BUTTON"
wait_gone "请选择要查询的选项" || fail "the search dialog is still open"
shot_when "$SHOTS/filters-search.png" rows_are 2 || true
rows=$(rows_with_names "$SHOTS/filters-search.png")
[ "$rows" = 2 ] || fail "the search lists $rows rows, not 2"
tick_square() {
  local x y w h
  read -r x y w h <<<"$NAME_TICK"
  convert "$1" -crop "${w}x${h}+$((mx + x))+$((my + y))" +repage "$2"
}
tick_square "$SHOTS/filters-all.png" "$WORK/unticked.png"
tick_square "$SHOTS/filters-name.png" "$WORK/ticked.png"
tick_square "$SHOTS/filters-search.png" "$WORK/after.png"
[ "$(compare -metric AE "$WORK/ticked.png" "$WORK/unticked.png" null: 2>&1 || true)" != 0 ] || fail "the 姓名 box showed no tick"
[ "$(compare -metric AE "$WORK/after.png" "$WORK/unticked.png" null: 2>&1 || true)" = 0 ] || \
  fail "the 姓名 box is still ticked after the search"
echo "filters: ok"
