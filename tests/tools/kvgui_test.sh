#!/usr/bin/env bash
# kvgui: pack and unpack give back the same text (Cyrillic, a character whose stored
# form is a surrogate, one beyond U+FFFF); texts the engine's reader would change, and
# files that are not GUI files, are refused with a message and no output.
set -u
kvgui="$(cd "$1" && pwd)/tools/kvgui/kvgui"
work=$(mktemp -d /tmp/kvgui-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $*" >&2; exit 1; }

"$kvgui" --help >help.txt || fail "--help exits with $?"
grep -q '^usage: kvgui' help.txt || fail "--help shows no usage line"
for args in "" "pack" "pack a.txt" "unpack" "unpack a b" "frob x"; do
  # shellcheck disable=SC2086
  "$kvgui" $args 2>err.txt && fail "'kvgui $args' succeeds"
  grep -q '^usage: kvgui' err.txt || fail "'kvgui $args' shows no usage line"
done

# U+E000 is stored as the surrogate U+DC8E (UTF-8 ED B2 8E).
printf '%s\n' "Notes outside records are kept as they are." \
  "[2 Panel1 0 10 -20 400 300 1 1 меню panel1.png]" \
  "[4 Текст1 Panel1 5 5 90 30 1 0 $(printf '\xee\x80\x80')😀 a.png ]" >plain.txt
"$kvgui" pack plain.txt out.gui || fail "pack exits with $?"
grep -q 'Panel1' out.gui && fail "the packed file holds the plain text"
od -An -tx1 out.gui | tr -d ' \n' | grep -q 'edb28e' || fail "no stored surrogate in out.gui"
"$kvgui" unpack out.gui >back.txt || fail "unpack exits with $?"
cmp -s plain.txt back.txt || fail "unpack gives $(cat back.txt)"

# Each plain text and why the reader would not give it back.
refused=(
  'ɱ[x]|byte-order mark'   # U+0271 becomes U+FEFF at the start
  '[x Ϳͼ]|carriage return' # U+037F U+037C become CR LF
  '[x Ͳ]|zero byte'        # U+0372 becomes U+0000
  'no record|no widget record'
)
for case in "${refused[@]}"; do
  printf '%s' "${case%%|*}" >bad.txt
  rm -f bad.gui
  "$kvgui" pack bad.txt bad.gui 2>err.txt && fail "packs '${case%%|*}'"
  grep -q "${case##*|}" err.txt || fail "'${case%%|*}': $(cat err.txt)"
  [ -e bad.gui ] && fail "'${case%%|*}' leaves bad.gui behind"
done
"$kvgui" pack missing.txt x.gui 2>err.txt && fail "packs a missing file"
grep -q 'cannot read missing.txt' err.txt || fail "missing input: $(cat err.txt)"

head -c 3000 /dev/urandom >random.gui
for file in plain.txt random.gui missing.gui; do
  "$kvgui" unpack "$file" >/dev/null 2>err.txt && fail "unpacks $file"
  grep -q "$file" err.txt || fail "unpack $file: $(cat err.txt)"
done
# A pipe, a folder or a device named as a file is refused at once, never waited on,
# and a pipe named as the output is left as it was.
mkfifo pipe || fail "mkfifo"
mkdir folder
for args in "pack pipe x.gui" "unpack pipe" "pack folder x.gui" "unpack folder" \
  "unpack /dev/zero" "pack plain.txt pipe" "pack plain.txt folder" "pack plain.txt /dev/null"; do
  # shellcheck disable=SC2086
  timeout 20 "$kvgui" $args >/dev/null 2>err.txt
  status=$?
  [ "$status" = 124 ] && fail "'kvgui $args' waits"
  [ "$status" = 0 ] && fail "'kvgui $args' succeeds"
  grep -q 'not a regular file' err.txt || fail "'kvgui $args': $(cat err.txt)"
done
[ -p pipe ] || fail "the pipe is gone"
[ -e x.gui ] && fail "a refused input leaves x.gui behind"
echo "kvgui: ok"
