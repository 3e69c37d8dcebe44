#!/usr/bin/env bash
# The engine against its peers — plain SDL, SFML 2.5 and Allegro 5 — on the same
# scenes, on both of SDL's renderers, under a virtual X display of its own:
#   bash bench/peers/run.sh [SECONDS]      (timed seconds per program and scene; 5)
# Builds the engine (Release, build/peers-engine) and the peer programs (build/peers),
# then writes a Markdown table of milliseconds per frame to build/peers/report.md and
# to standard output. SFML and Allegro draw with OpenGL only; they count in the
# OpenGL family. Their packages come with scripts/setup.sh --bench.
set -euo pipefail
seconds=${1:-5}
root=$(cd "$(dirname "$0")/../.." && pwd)
engine_build="$root/build/peers-engine"
peers_build="$root/build/peers"
jobs=$(nproc)

for tool in cmake Xvfb xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

echo "Building the engine (Release) in $engine_build"
cmake -S "$root" -B "$engine_build" -DCMAKE_BUILD_TYPE=Release -DKIVREL_TESTS=OFF \
  -DKIVREL_PROGRAMS=OFF -DKIVREL_BENCH=OFF >/dev/null
cmake --build "$engine_build" -j"$jobs" --target kivrel >/dev/null
cmake --install "$engine_build" --prefix "$engine_build/install" >/dev/null
echo "Building the peer programs in $peers_build"
cmake -S "$root/bench/peers/programs" -B "$peers_build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$engine_build/install" >/dev/null
cmake --build "$peers_build" -j"$jobs" >/dev/null

declare -A missing_note=(
  [peer_sdl]="plain SDL: not built (libsdl2-ttf-dev missing) — skipped"
  [peer_sfml]="SFML: not built (libsfml-dev missing) — skipped"
  [peer_allegro]="Allegro: not built (liballegro5-dev / liballegro-ttf5-dev missing) — skipped"
)
notes=()
for program in peer_sdl peer_sfml peer_allegro; do
  if [ ! -x "$peers_build/$program" ]; then
    echo "${missing_note[$program]}; scripts/setup.sh --bench installs it"
    notes+=("${missing_note[$program]}.")
  fi
done

# shellcheck source=../common/xvfb.sh
. "$root/bench/common/xvfb.sh"
bench_scratch_and_xvfb kivrel-peers

scenes=(sprites1000 sprites10000 tiny50000 text2000)
scene_titles=("1 000 sprites, 32 px" "10 000 sprites, 32 px" "50 000 sprites, 3 px" "2 000 glyphs")
# label | program | mode | renderer families | draws text
contenders=(
  "kivrel (DrawSprite / Print)|peer_engine||opengl software|yes"
  "SDL_RenderCopyEx (glyphs: SDL_RenderCopy)|peer_sdl|copy|opengl software|yes"
  "SDL_RenderGeometry, one call per frame|peer_sdl|geometry|opengl software|yes"
  "SFML sf::Sprite (glyphs: sf::Text)|peer_sfml|sprite|opengl|yes"
  "SFML sf::VertexArray|peer_sfml|vertices|opengl|no"
  "Allegro 5 held drawing (glyphs: al_draw_text)|peer_allegro||opengl|yes"
)
declare -A ms renderer_name

for family in opengl software; do
  for entry in "${contenders[@]}"; do
    IFS='|' read -r label program mode families text <<<"$entry"
    [[ " $families " == *" $family "* ]] || continue
    [ -x "$peers_build/$program" ] || continue
    for scene in "${scenes[@]}"; do
      [ "$scene" != text2000 ] || [ "$text" = yes ] || continue
      echo "== $family: $label, $scene"
      if out=$(SDL_RENDER_DRIVER=$family timeout $((seconds * 4 + 60)) \
        "$peers_build/$program" "$scene" "$seconds" $mode 2>&1); then
        value=$(sed -n 's/^ms: //p' <<<"$out")
        ms["$family|$label|$scene"]=$value
        renderer_name["$family|$program"]=$(sed -n 's/^renderer: //p' <<<"$out")
        echo "   $value ms per frame"
      else
        echo "   failed: $(tail -n 3 <<<"$out" | tr '\n' ' ')"
        ms["$family|$label|$scene"]=failed
      fi
    done
  done
done

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo "not installed"; }
report="$peers_build/report.md"
{
  echo "# kivrel against its peers"
  echo
  echo "Machine: $(nproc) cores, ${cpu:-unknown CPU}; Xvfb 800 × 600 × 24; $seconds s timed per program and scene."
  echo "Renderers: OpenGL family — ${renderer_name[opengl|peer_engine]:-?} (engine and SDL)," \
    "${renderer_name[opengl|peer_sfml]:-?} (SFML), ${renderer_name[opengl|peer_allegro]:-?} (Allegro);" \
    "software family — ${renderer_name[software|peer_engine]:-?}."
  echo "Versions: SDL $(version libsdl2-dev), SFML $(version libsfml-dev), Allegro $(version liballegro5-dev)."
  echo
  echo "Milliseconds per frame (median of 5 timed runs after a warm-up, lower is better)," \
    "and in brackets the ratio to the fastest peer (not the engine) of the same renderer family."
  echo "One 32 × 32 texture, alpha-blended; sprites rotated, scaled, tinted and moved every frame."
  echo "SFML and Allegro have no software renderer of SDL's kind: they are in the OpenGL family only."
  for note in "${notes[@]}"; do echo "$note"; done
  for family in opengl software; do
    echo
    echo "## SDL_RENDER_DRIVER=$family"
    echo
    header="| contender |"; rule="|---|"
    for t in "${scene_titles[@]}"; do header+=" $t |"; rule+="---:|"; done
    echo "$header"; echo "$rule"
    declare -A best=()
    for scene in "${scenes[@]}"; do
      best[$scene]=""
      for entry in "${contenders[@]}"; do
        IFS='|' read -r label program _ _ _ <<<"$entry"
        [ "$program" != peer_engine ] || continue
        v=${ms["$family|$label|$scene"]:-}
        [[ "$v" =~ ^[0-9.]+$ ]] || continue
        if [ -z "${best[$scene]}" ] || awk -v a="$v" -v b="${best[$scene]}" 'BEGIN{exit !(a<b)}'; then
          best[$scene]=$v
        fi
      done
    done
    for entry in "${contenders[@]}"; do
      IFS='|' read -r label program _ families _ <<<"$entry"
      [[ " $families " == *" $family "* ]] || continue
      [ -x "$peers_build/$program" ] || continue
      row="| $label |"
      for scene in "${scenes[@]}"; do
        v=${ms["$family|$label|$scene"]:-}
        if [[ "$v" =~ ^[0-9.]+$ ]] && [ -n "${best[$scene]}" ]; then
          row+=" $(awk -v a="$v" -v b="${best[$scene]}" 'BEGIN{printf "%.2f (%.2f×)", a, a/b}') |"
        elif [ -n "$v" ]; then
          row+=" $v |"
        else
          row+=" — |"
        fi
      done
      echo "$row"
    done
  done
} >"$report"
echo
cat "$report"
echo
echo "Written to $report"
