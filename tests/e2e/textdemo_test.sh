#!/usr/bin/env bash
# textdemo on a virtual display: the ten lines in their colours where the program puts
# them, the frame-rate figure above them, the font from the baked sheet (found in a
# subfolder) and the metrics beside the program, and closing the window ends the
# program cleanly.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/text_lines.sh"
e2e_xvfb

for file in Arial32.tga Arial32.dat; do
  [ -f "$SRC/samples/data/$file" ] || e2e_fail "samples/data/$file is missing (built by sample_font)"
done
mkdir -p "$WORK/run/fonts"
cp "$SRC/samples/data/Arial32.tga" "$WORK/run/fonts/"
cp "$SRC/samples/data/Arial32.dat" "$WORK/run/"
cd "$WORK/run" || e2e_fail "no folder $WORK/run"
text_demo_check textdemo "Демо Текст" "Инициализация шрифтов выполнена."

# The frame-rate figure at the top left of the last screenshot (where all ten lines
# showed): green from 30 frames per second, red below and before the first half second.
figure=""
for colour in 00FF00 FF0000; do
  read -r strong foreign <<<"$(text_box_count "$WORK/shot.png" 10 10 120 32 "$colour")"
  [ "$strong" -ge 40 ] && [ "$foreign" = 0 ] && figure=$colour
done
[ -n "$figure" ] || e2e_fail "textdemo shows no frame-rate figure at the top left"
echo "textdemo: ten lines and the frame rate shown, font loaded, clean end"
