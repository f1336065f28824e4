#!/usr/bin/env bash
# The About box in the real program under X: "About" in the Help menu opens
# it with its fading lines; Alt+Q, Alt+X, Alt+V reveal the star field, whose
# streaks spread over the black panel; OK closes it.
source "$(dirname "$0")/common.bash"

# Places in the main window (its top-left corner is 0, 0).
MENU_HELP="280 34"    # the "Help" caption in the menu bar
ITEM_ABOUT="310 52"   # "About", the first entry of its drop-down

install_program "$WORK/a"
start_main "$WORK/a"
click_in_main "$MENU_HELP"
sleep 0.2
click_in_main "$ITEM_ABOUT"
box=$(wait_window "AboutBox" 10) || fail "About did not open the About box"
read -r bx by bw bh < <(window_geometry "$box")
[ "$bw x $bh" = "320 x 260" ] || fail "the About box is $bw x $bh"

# The fading lines: the money-green fader (window 93, 148, 200 x 16) changes
# as its lines fade in and out; four looks over 2.7 s span one line's hold.
sleep 0.5
sums=()
for i in 1 2 3 4; do
  import -window root "$ARTIFACTS/about-lines-$i.png"
  sums+=("$(convert "$ARTIFACTS/about-lines-$i.png" -crop 200x16+$((bx + 93))+$((by + 148)) +repage rgb:- | md5sum)")
  sleep 0.9
done
read -r r g b < <(pixel "$ARTIFACTS/about-lines-1.png" $((bx + 94)) $((by + 149)))
[ "$r $g $b" = "192 220 192" ] || fail "the contact fader is not money green: $r $g $b"
[ "$(printf '%s\n' "${sums[@]}" | sort -u | wc -l)" -gt 1 ] || fail "the contact lines do not change"

# The access code with Alt: the star field covers the box's panel.
for k in q x v; do xdotool key alt+$k; sleep 0.2; done
sleep 1
import -window root "$ARTIFACTS/about-stars.png"
field="275x155+$((bx + 24))+$((by + 55))"   # LightSpeed1: panel 2 inside panel 1 on the client panel
dark=$(convert "$ARTIFACTS/about-stars.png" -crop "$field" +repage -colorspace gray -format "%[fx:mean]" info:)
awk -v m="$dark" 'BEGIN { exit !(m < 0.1) }' || fail "the star field is not black (mean $dark)"
lit=0
for q in "0 0" "137 0" "0 77" "137 77"; do
  read -r qx qy <<<"$q"
  n=$(convert "$ARTIFACTS/about-stars.png" -crop 138x78+$((bx + 24 + qx))+$((by + 55 + qy)) +repage \
        -colorspace gray -threshold 25% -format "%[fx:round(mean*w*h)]" info:)
  [ "$n" -ge 10 ] && lit=$((lit + 1))
done
[ "$lit" -ge 3 ] || fail "streaks lit in only $lit of the field's four quarters"

# OK (Enter, the default button) closes the box; the program goes on.
xdotool key Return
for _ in $(seq 30); do
  xdotool search --name "^AboutBox\$" >/dev/null 2>&1 || break
  xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || break
  sleep 0.1
done
xwininfo -id "$box" 2>/dev/null | grep -q IsViewable && fail "the About box stayed open"
wait_window "Kelvaro" 5 >/dev/null || fail "no main window after the About box"
echo "about: ok"
