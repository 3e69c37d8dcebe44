#!/usr/bin/env bash
# The shared library exports exactly the functions the public headers declare, each
# under its parameter-typed name, and nothing else of ours.
set -euo pipefail
lib=$1
include=$2

declared=$(cat "$include"/kivrel.h "$include"/kivrel_platform.h | grep -v '^ *#' | sed 's://.*$::' |
  tr '\n' ' ' |
  grep -oE 'KIVREL_API [^;]*;' | sed -E 's/KIVREL_API [a-z_ ]+[ *]+([A-Za-z_0-9]+) *\(.*/\1/' | sort -u)
exported=$(nm -D --defined-only "$lib" | awk '$2 == "T" { print $3 }' | c++filt |
  grep -vE '^_|^(std|__gnu|operator)' | sed -E 's/\(.*//' | sort -u)

if [ "$declared" != "$exported" ]; then
  echo "declared but not exported:"; comm -23 <(echo "$declared") <(echo "$exported")
  echo "exported but not declared:"; comm -13 <(echo "$declared") <(echo "$exported")
  exit 1
fi
# The names carry their parameter types: spot checks of the typed names.
typed=$(nm -D --defined-only "$lib" | awk '{ print $3 }' | c++filt)
for signature in \
  'IniEngine(kv_instance_handle*, kv_instance_handle*, int, wchar_t const*, int, int, bool, unsigned long)' \
  'GraphicsIni(kv_window_handle*, bool, unsigned long)' \
  'RunEngine(void (*)())' \
  'kvLog(wchar_t*)' \
  'TextIni(wchar_t*, wchar_t*, int)' \
  'TextGen(wchar_t*, int, bool, bool)' \
  'Print(wchar_t*, int, int, float, int, unsigned long)' \
  'PrintDigit(double, int, int, int, float, int, unsigned long)'; do
  grep -qxF "$signature" <<<"$typed" || { echo "missing typed export: $signature"; exit 1; }
done
echo "$(echo "$declared" | wc -l) functions exported, as declared"
