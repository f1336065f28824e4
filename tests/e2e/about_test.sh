#!/usr/bin/env bash
# The About box in the real program under X: "About" in the Help menu opens
# it with its fading lines; Alt+Q, Alt+X, Alt+V reveal the star field, whose
# streaks spread over the black panel; OK closes it.
source "$(dirname "$0")/common.bash"

# MENU_HELP, the "Help" caption in the menu bar, comes from the program's own
# layout (read_places, places.cpp); "About" is the first entry of its
# drop-down.

install_program "$WORK/a"
read_places "$WORK/a" about MENU_HELP
start_main "$WORK/a"
click_in_main "$MENU_HELP"
xdotool key Down Return
box=$(wait_window "AboutBox" 10) || fail "About did not open the About box"
read -r bx by bw bh < <(window_geometry "$box")
[ "$bw x $bh" = "320 x 260" ] || fail "the About box is $bw x $bh"

# The fading lines: the money-green fader (window 93, 148, 200 x 16) changes
# as its lines fade in and out: looks 0.9 s apart, for up to 20 s on a busy
# machine, until one differs from the first.
fader() { convert "$1" -crop 200x16+$((bx + 93))+$((by + 148)) +repage rgb:- | md5sum; }
shot_until "$SHOTS/about-lines-1.png" $((bx + 94)) $((by + 149)) "192 220 192" ||
  fail "the contact fader is not money green: $(pixel "$SHOTS/about-lines-1.png" $((bx + 94)) $((by + 149)))"
first=$(fader "$SHOTS/about-lines-1.png")
changed=""
for i in $(seq 2 23); do
  sleep 0.9
  import -window root "$SHOTS/about-lines-2.png"
  [ "$(fader "$SHOTS/about-lines-2.png")" != "$first" ] && { changed=yes; break; }
done
[ -n "$changed" ] || fail "the contact lines do not change"

# The access code with Alt: the star field covers the box's panel.
for k in q x v; do xdotool key alt+$k; sleep 0.2; done
field="275x155+$((bx + 24))+$((by + 55))"   # LightSpeed1: panel 2 inside panel 1 on the client panel
field_dark() { convert "$1" -crop "$field" +repage -colorspace gray -format "%[fx:mean]" info:; }
lit_quarters() {  # png -> how many of the field's four quarters hold streaks
  local lit=0 q qx qy n
  for q in "0 0" "137 0" "0 77" "137 77"; do
    read -r qx qy <<<"$q"
    n=$(convert "$1" -crop 138x78+$((bx + 24 + qx))+$((by + 55 + qy)) +repage \
          -colorspace gray -threshold 25% -format "%[fx:round(mean*w*h)]" info:)
    [ "$n" -ge 10 ] && lit=$((lit + 1))
  done
  echo "$lit"
}
stars_spread() { awk -v m="$(field_dark "$1")" 'BEGIN { exit !(m < 0.1) }' && [ "$(lit_quarters "$1")" -ge 3 ]; }
# The streaks take a moment to spread: looks until they have, for up to 20 s.
end=$((SECONDS + 20))
until import -window root "$SHOTS/about-stars.png" && stars_spread "$SHOTS/about-stars.png"; do
  [ "$SECONDS" -lt "$end" ] || break
  sleep 0.3
done
dark=$(field_dark "$SHOTS/about-stars.png")
awk -v m="$dark" 'BEGIN { exit !(m < 0.1) }' || fail "the star field is not black (mean $dark)"
lit=$(lit_quarters "$SHOTS/about-stars.png")
[ "$lit" -ge 3 ] || fail "streaks lit in only $lit of the field's four quarters"

# OK (Enter, the default button) closes the box; the program goes on.
xdotool key Return
for _ in $(seq 100); do
  xdotool search --name "^AboutBox\$" >/dev/null 2>&1 || break
  xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || break
  sleep 0.1
done
xwininfo -id "$box" 2>/dev/null | grep -q IsViewable && fail "the About box stayed open"
wait_window "Kelvaro" 5 >/dev/null || fail "no main window after the About box"
echo "about: ok"
