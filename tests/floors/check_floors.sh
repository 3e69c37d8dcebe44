#!/usr/bin/env bash
# Reads every #include of the engine's sources and fails, naming file and line, on
#  - an include of a folder on a higher floor, or of another folder on the same floor;
#  - an include of SDL, FreeType, fontconfig, X11 or POSIX headers outside platform/.
# Floors, bottom to top: base, platform, resources, graphics|sound|network, input, text,
# gui, frame. Public headers (include/) may be included from anywhere.
# Usage: check_floors.sh ENGINE_DIR
set -euo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: check_floors.sh ENGINE_DIR" >&2
  exit 2
fi
engine=$(cd "$1" && pwd)

declare -A floor=(
  [base]=0 [platform]=1 [resources]=2
  [graphics]=3 [sound]=3 [network]=3
  [input]=4 [text]=5 [gui]=6 [frame]=7
)
public_headers=" $(cd "$engine/include" 2>/dev/null && echo *.h) "

faults=0
fault() {
  echo "$1:$2: $3" >&2
  faults=$((faults + 1))
}

while IFS= read -r -d '' file; do
  rel=${file#"$engine"/}
  folder=${rel%%/*}
  [ "$folder" = "$rel" ] && folder=""   # a source at the engine's root
  [ "$folder" = "include" ] && continue
  if [ -n "$folder" ] && [ -z "${floor[$folder]+x}" ]; then
    fault "$rel" 1 "folder '$folder' has no floor"
    continue
  fi
  line_no=0
  while IFS= read -r line; do
    line_no=$((line_no + 1))
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*(.*)$ ]] || continue
    target=${BASH_REMATCH[1]}
    if [[ $target =~ ^\"([^\"]+)\" ]]; then
      inc=${BASH_REMATCH[1]}
      if [[ $inc != */* ]]; then
        # A bare name: a public header, or a file of the same folder.
        [[ $public_headers == *" $inc "* ]] && continue
        [ -e "$(dirname "$file")/$inc" ] && continue
        fault "$rel" "$line_no" "\"$inc\" is neither a public header nor a file of this folder"
        continue
      fi
      to=${inc%%/*}
      [ "$to" = "$folder" ] && continue
      if [ -z "${floor[$to]+x}" ]; then
        fault "$rel" "$line_no" "\"$inc\" names folder '$to', which has no floor"
      elif [ -z "$folder" ]; then
        continue
      elif [ "${floor[$to]}" -gt "${floor[$folder]}" ]; then
        fault "$rel" "$line_no" "\"$inc\" runs upward ($folder is below $to)"
      elif [ "${floor[$to]}" -eq "${floor[$folder]}" ]; then
        fault "$rel" "$line_no" "\"$inc\" runs sideways ($folder and $to share a floor)"
      fi
    elif [ "$folder" != "platform" ]; then
      # The C++ standard library has no header with a '.h' or a folder in its name;
      # SDL, FreeType, fontconfig, X11 and POSIX headers all have one. A macro
      # (FreeType's FT_FREETYPE_H) is refused as well.
      if [[ $target =~ ^\<([^\>]+)\> ]]; then
        inc=${BASH_REMATCH[1]}
        if [[ $inc == *.h || $inc == */* ]]; then
          fault "$rel" "$line_no" "<$inc> is a system header: only platform/ includes those"
        fi
      else
        fault "$rel" "$line_no" "include of '$target' outside platform/"
      fi
    fi
  done < "$file"
done < <(find "$engine" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.hpp' -o -name '*.inc' \) -print0 | sort -z)

if [ "$faults" -gt 0 ]; then
  echo "check_floors: $faults include(s) break the floors" >&2
  exit 1
fi
echo "check_floors: every include keeps to the floors"
