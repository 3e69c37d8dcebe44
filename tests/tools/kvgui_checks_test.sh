#!/usr/bin/env bash
# kvgui pack warns, with the line, where the engine would read a record otherwise than
# it looks; the file is written all the same, and --strict makes any warning a
# failure that writes nothing. The project's own GUI texts pack without a warning.
#   kvgui_checks_test.sh BUILD_DIR SOURCE_DIR
set -u
kvgui="$(cd "$1" && pwd)/tools/kvgui/kvgui"
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/kvgui-checks-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $*" >&2; exit 1; }

P='[2 P 0 0 0 10 10 1 0 - p.png]'  # a good parent on line 1
W='the engine shows its GUI hierarchy error and leaves the widget out'
# text|every warning, in order (lines joined by ~)
cases=(
  "$P
[1 AVeryLongButtonNameIndeed P 1 1 1 1 1 0 - b.png h.png x.png]|2: name \"AVeryLongButtonNameIndeed\" is longer than 19 characters; the engine cuts it to \"AVeryLongButtonName\""
  "$P
[4 ОченьДлиннаяКнопкаМеню P 1 1 1 1 1 0 - a.png]|2: name \"ОченьДлиннаяКнопкаМеню\" is longer than 19 characters; the engine cuts it to \"ОченьДлиннаяКнопкаМ\""
  "$P
[3 I P 1 1 1 1 1 0 - a_very_long_picture.png]|2: picture \"a_very_long_picture.png\" is longer than 19 characters; the engine cuts it to \"a_very_long_picture\""
  "$P
[3 I P 10px 1 1 1 yes 0 - a.png]|2: x \"10px\" is not a number; the engine reads it as 10~2: visible \"yes\" is not a number; the engine reads it as 0"
  "[button B 0 1 1 99999999999 1 1 0 - a.png]|1: kind \"button\" is not a number; the engine reads it as 0~1: width \"99999999999\" is out of range; the engine reads it as 2147483647"
  "$P
[4 T P 1 1 1 1 1 0 - a.png
[4 U P 1 1 1 1 1 0 - a.png]|2: \"[\" on line 3 stands inside this record, so the engine reads it as part of a field, not as a new record; is a \"]\" missing before it?"
  "$P
[4 T P 1 1 1 1 1 0 - a.png
|2: the record has no \"]\"; the engine reads it to the end of the text"
  "$P
[4 T P 1 1
1 1 1 0 - a.png]|2: the record runs on to line 3; the engine reads its line breaks as part of a field (is a \"]\" missing at the end of the line?)"
  "$P
[4	T P 1 1 1 1 1 0 - a.png]|2: kind \"4\\tT\" holds a tab; only spaces separate fields, so the engine reads it as one field~2: parent \"1\" is not the name of any record; $W"
  "$P
[4 T P 1 1 1 1]|2: the record has 7 fields, fewer than the 11 of a widget (kind name parent x y width height visible movable text picture); the engine takes 0, an empty text or the default picture for each one missing"
  "$P
[1 B P 1 1 1 1 1 0 - b.png h.png]|2: the button has 12 fields, without its pressed picture; the engine shows the default picture in their place"
  "$P
[4 T P 1 1 1 1 1 0 - a.png ]|2: a space before \"]\" adds a picture with no name, which the engine looks for and does not find"
  "$P
[4 T Q 1 1 1 1 1 0 - a.png]|2: parent \"Q\" is not the name of any record; $W"
  "[4 T Q 1 1 1 1 1 0 - a.png]
[4 U T 1 1 1 1 1 0 - a.png]|1: parent \"Q\" is not the name of any record; $W~2: parent \"T\" (line 1) is left out itself, so the engine leaves this widget out too"
  "[4 T T 1 1 1 1 1 0 - a.png]|1: parent \"T\" is the widget's own name; $W"
  "$P
[4 A B 1 1 1 1 1 0 - a.png]
[4 B A 1 1 1 1 1 0 - a.png]|2: the parents \"A\" -> \"B\" -> \"A\" name each other in a circle; $W~3: the parents \"B\" -> \"A\" -> \"B\" name each other in a circle; $W"
  "[4 T 0P 1 1 1 1 1 0 - a.png]|1: parent \"0P\" begins with 0, so the engine makes the widget a top-level one"
  "$P
[4 P 0 1 1 1 1 1 0 - a.png]|2: name \"P\" is also the name of the record on line 1; the program's calls by that name reach only one of them"
  # What the engine reads as it looks: children before their parents, any kind
  # number, signs, visible 2, notes and a stray "]" outside records.
  "notes ] more notes
[4 T P 1 1 1 1 1 0 - a.png] [1 B T -5 +7 1 1 2 0 - b.png h.png x.png]
[2 P Q 0 0 10 10 1 0 - p.png]
[9 Q 0 0 0 1 1 1 1 t w.png]|"
)
n=0
for case in "${cases[@]}"; do
  n=$((n + 1))
  printf '%s' "${case%|*}" >bad.txt
  expected=${case##*|}
  [ -n "$expected" ] && expected=$(printf '%s' "bad.txt:${expected//\~/$'\n'bad.txt:}" |
    sed 's/^\(bad.txt:[0-9]*\): /\1: warning: /')
  rm -f bad.gui
  "$kvgui" pack bad.txt bad.gui 2>err.txt || fail "case $n: pack exits with $?: $(cat err.txt)"
  [ "$(cat err.txt)" = "$expected" ] || fail "case $n: expected
$expected
got
$(cat err.txt)"
  "$kvgui" unpack bad.gui >back.txt && cmp -s bad.txt back.txt || fail "case $n: the file is not written"
  [ -z "$expected" ] && continue
  echo old >bad.gui
  "$kvgui" pack --strict bad.txt bad.gui 2>err.txt
  status=$?
  [ "$status" = 1 ] || fail "case $n: pack --strict exits with $status"
  grep -qF "${expected%%$'\n'*}" err.txt || fail "case $n: --strict shows $(cat err.txt)"
  grep -q '^kvgui: bad.txt: warnings under --strict; bad.gui is not written$' err.txt ||
    fail "case $n: --strict says $(cat err.txt)"
  [ "$(cat bad.gui)" = old ] || fail "case $n: --strict changes bad.gui"
done

# The engine's limits: 64 pictures a record, 4096 records.
{ printf '[3 I 0 0 0 1 1 1 0 -'; for i in $(seq 65); do printf ' p%d' "$i"; done; printf ']'; } >many.txt
"$kvgui" pack many.txt many.gui 2>err.txt || fail "65 pictures: exit $?"
[ "$(cat err.txt)" = 'many.txt:1: warning: more than 64 pictures: the engine leaves out this one and the rest' ] ||
  fail "65 pictures: $(cat err.txt)"
for i in $(seq 4097); do printf '[3 I%d 0 0 0 1 1 1 0 - p.png]\n' "$i"; done >many.txt
"$kvgui" pack many.txt many.gui 2>err.txt || fail "4097 records: exit $?"
[ "$(cat err.txt)" = 'many.txt:4097: warning: more than 4096 records: the engine leaves out this one and all after it' ] ||
  fail "4097 records: $(cat err.txt)"

for text in samples/guidemo/sampleGUI.txt bench/figures/figures_gui.txt; do
  "$kvgui" pack --strict "$source_dir/$text" good.gui 2>err.txt || fail "$text: $(cat err.txt)"
  [ -s err.txt ] && fail "$text: $(cat err.txt)"
done
echo "kvgui checks: ok"
