#!/usr/bin/env bash
# fontgendemo on a virtual display: the family "China" is not installed, so the font is
# rendered from a similar face; the ten lines show in their colours where the program
# puts them, and closing the window ends the program cleanly.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/text_lines.sh"
e2e_xvfb

mkdir -p "$WORK/run"
cd "$WORK/run" || e2e_fail "no folder $WORK/run"
text_demo_check fontgendemo "Текст 2. Генерация шрифта" \
  "Генерация шрифтов и инициализация подсистемы выполнена."
echo "fontgendemo: ten lines shown, font generated, clean end"
