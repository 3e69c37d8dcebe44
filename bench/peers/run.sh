#!/usr/bin/env bash
# The engine against its peers — plain SDL, SFML 2.5 and Allegro 5 — on the same
# scenes, on both of SDL's renderers, under a virtual X display of its own:
#   bash bench/peers/run.sh [SECONDS [ROUNDS]]
# (timed seconds per program and scene, 5; rounds over every contender, 5: each figure
# is the median of its rounds, which run in turn so that a busy moment of a shared
# machine hits all contenders alike rather than one of them)
# Builds the engine (Release, build/peers-engine) and the peer programs (build/peers),
# then writes a Markdown table of milliseconds per frame to build/peers/report.md and
# to standard output. SFML and Allegro draw with OpenGL only; they count in the
# OpenGL family. Their packages come with scripts/setup.sh --bench.
# The report's last section has the engine's other figures, from the benchmark programs
# of the engine's own build (bench/figures, bench/resources, bench/network).
set -euo pipefail
seconds=${1:-5}
rounds=${2:-5}
[[ "$seconds" =~ ^[0-9]+([.][0-9]+)?$ && "$rounds" =~ ^[1-9][0-9]*$ ]] || {
  echo "usage: bash bench/peers/run.sh [SECONDS [ROUNDS]]" >&2
  exit 2
}
root=$(cd "$(dirname "$0")/../.." && pwd)
engine_build="$root/build/peers-engine"
peers_build="$root/build/peers"
jobs=$(nproc)

for tool in cmake Xvfb xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

echo "Building the engine (Release) in $engine_build"
# The tools are configured for kvgui, which packs bench_figures' GUI; only the targets
# named are built.
cmake -S "$root" -B "$engine_build" -DCMAKE_BUILD_TYPE=Release -DKIVREL_TESTS=OFF \
  -DKIVREL_PROGRAMS=ON -DKIVREL_BENCH=ON >/dev/null
cmake --build "$engine_build" -j"$jobs" --target kivrel >/dev/null
cmake --install "$engine_build" --prefix "$engine_build/install" >/dev/null
echo "Building the peer programs in $peers_build"
cmake -S "$root/bench/peers/programs" -B "$peers_build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$engine_build/install" >/dev/null
cmake --build "$peers_build" -j"$jobs" >/dev/null
echo "Building the figure programs in $engine_build"
for target in bench_figures resources_bench network_bench; do
  if ! out=$(cmake --build "$engine_build" -j"$jobs" --target "$target" 2>&1); then
    echo "$target: not built (libbenchmark-dev missing, or a build error); its figures are skipped"
    tail -n 5 <<<"$out"
  fi
done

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
declare -A ms renderer_name round_ms

limit=$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 4 + 60 }')  # seconds may be fractional
# Within a round, the contenders of one scene run back to back: a slow spell of a
# shared machine, which can last tens of seconds, then tends to fall on all of them.
# Their order turns by one place each round, so that none of them always runs first
# after a change of scene or renderer.
for round in $(seq 1 "$rounds"); do
  for family in opengl software; do
    for scene in "${scenes[@]}"; do
      lineup=()
      for entry in "${contenders[@]}"; do
        IFS='|' read -r label program mode families text <<<"$entry"
        [[ " $families " == *" $family "* ]] || continue
        [ -x "$peers_build/$program" ] || continue
        [ "$scene" != text2000 ] || [ "$text" = yes ] || continue
        lineup+=("$entry")
      done
      for ((k = 0; k < ${#lineup[@]}; k++)); do
        entry=${lineup[$(((k + round - 1) % ${#lineup[@]}))]}
        IFS='|' read -r label program mode families text <<<"$entry"
        echo "== round $round of $rounds, $family: $label, $scene"
        if out=$(SDL_RENDER_DRIVER=$family timeout "$limit" \
          "$peers_build/$program" "$scene" "$seconds" $mode 2>&1); then
          value=$(sed -n 's/^ms: //p' <<<"$out")
          round_ms["$family|$label|$scene|$round"]=$value
          renderer_name["$family|$program"]=$(sed -n 's/^renderer: //p' <<<"$out")
          echo "   $value ms per frame"
        else
          echo "   failed: $(tail -n 3 <<<"$out" | tr '\n' ' ')"
        fi
      done
    done
  done
done
# The median of each figure's rounds; a figure with no good round failed.
for entry in "${contenders[@]}"; do
  IFS='|' read -r label program _ families text <<<"$entry"
  [ -x "$peers_build/$program" ] || continue
  for family in $families; do
    for scene in "${scenes[@]}"; do
      [ "$scene" != text2000 ] || [ "$text" = yes ] || continue
      key="$family|$label|$scene"
      values=$(for round in $(seq 1 "$rounds"); do echo "${round_ms["$key|$round"]:-}"; done |
        sed '/^$/d')
      if [ -z "$values" ]; then
        ms["$key"]=failed
      else
        ms["$key"]=$(sort -g <<<"$values" |
          awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
      fi
    done
  done
done

# ---- the other figures ------------------------------------------------------------
declare -A figure
# Runs one figure program: its output in figure[KEY], its "name: value" lines in
# figure[KEY|name].
run_figure() {
  local key=$1 out line
  shift
  [ -x "$1" ] || return 0
  echo "== figures: $key"
  if ! out=$(timeout 900 "$@" 2>&1); then
    echo "   failed: $(tail -n 3 <<<"$out" | tr '\n' ' ')"
    return 0
  fi
  figure[$key]=$out
  while IFS= read -r line; do
    if [[ "$line" =~ ^([a-z_]+):\ ?(.*)$ ]]; then figure["$key|${BASH_REMATCH[1]}"]=${BASH_REMATCH[2]}; fi
  done <<<"$out"
}
figures_bin="$engine_build/bench/figures/bench_figures"
alloc_scenes=(sprites animations lines text gui)
for family in opengl software; do
  SDL_RENDER_DRIVER=$family run_figure "submit|$family" "$figures_bin" submit
  for scene in "${alloc_scenes[@]}"; do
    SDL_RENDER_DRIVER=$family run_figure "allocs|$scene|$family" "$figures_bin" allocs "$scene"
  done
done
run_figure sound "$figures_bin" sound
run_figure preload "$engine_build/bench/resources/resources_bench" \
  --benchmark_filter='BM_PreloadFolder|BM_RefWalkPerFile' --benchmark_format=csv
run_figure relay "$engine_build/bench/network/network_bench"

# One cell for both renderer families: per_family FUNCTION [ARGUMENTS], the family last.
per_family() { echo "OpenGL $("$@" opengl); software $("$@" software)"; }
submit_cell() {
  local ns=${figure["submit|$1|ns_per_call"]:-} warm=${figure["submit|$1|ns_per_call_warm"]:-}
  [ -n "$ns" ] && echo "$ns ns ($warm ns warm)" || echo "failed"
}
allocs_cell() {
  local key="allocs|$1|$2" n
  n=${figure["$key|allocs"]:-}
  [ -n "$n" ] || { echo "failed"; return; }
  echo -n "$n in ${figure["$key|frames"]} frames"
  [ "$n" = 0 ] || echo -n " (frame:allocations ${figure["$key|allocations_by_frame"]})"
  echo
}
benchmark_ms() {  # the real time of a benchmark from resources_bench's CSV
  awk -F, -v name="\"$1\"" '$1 == name { printf "%.0f", $3 }' <<<"${figure[preload]:-}"
}
relay_cell() {
  local out=${figure[relay]:-} rate deliveries stay missing bad order
  rate=$(sed -n 's/.*: \([0-9]*\) texts relayed\/s.*/\1/p' <<<"$out")
  deliveries=$(sed -n 's/.*texts relayed\/s, \([0-9]*\) deliveries\/s.*/\1/p' <<<"$out")
  stay=$(sed -n 's/^clients that stay: \([0-9]* of [0-9]*\) deliveries.*/\1/p' <<<"$out")
  missing=$(sed -n 's/^clients that stay: .*, \([0-9]*\) missing.*/\1/p' <<<"$out")
  bad=$(sed -n 's/^malformed or extra: \([0-9]*\),.*/\1/p' <<<"$out")
  order=$(sed -n 's/.*out of order: \([0-9]*\).*/\1/p' <<<"$out")
  if [ -z "$rate" ]; then echo "failed"; return; fi
  echo "$rate texts/s relayed, $deliveries deliveries/s; clients that stay got $stay," \
    "lost $missing, changed or extra $bad, out of order $order"
}

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo "not installed"; }
report="$peers_build/report.md"
engine_label=${contenders[0]%%|*}
{
  echo "# kivrel against its peers"
  echo
  echo "Machine: $(nproc) cores, ${cpu:-unknown CPU}; Xvfb 800 × 600 × 24; $seconds s timed per program and scene."
  echo "Renderers: OpenGL family — ${renderer_name[opengl|peer_engine]:-?} (engine and SDL)," \
    "${renderer_name[opengl|peer_sfml]:-?} (SFML), ${renderer_name[opengl|peer_allegro]:-?} (Allegro);" \
    "software family — ${renderer_name[software|peer_engine]:-?}."
  echo "Versions: SDL $(version libsdl2-dev), SFML $(version libsfml-dev), Allegro $(version liballegro5-dev)."
  echo
  echo "Milliseconds per frame (the median of $rounds rounds, each the median of 5 timed runs after a warm-up; lower is better)," \
    "and in brackets the ratio to the fastest peer (not the engine) of the same renderer family."
  echo "One 32 × 32 texture, alpha-blended; sprites rotated, scaled, tinted and moved every frame."
  echo "SFML and Allegro have no software renderer of SDL's kind: they are in the OpenGL family only."
  echo "With the software renderer the engine hands its frames to the X server itself (SDL_HINT_FRAMEBUFFER_ACCELERATION=0);" \
    "the SDL peers keep SDL's default, which shows them as a texture through OpenGL."
  for note in "${notes[@]}"; do echo "$note"; done
  for family in opengl software; do
    echo
    echo "## SDL_RENDER_DRIVER=$family"
    echo
    header="| contender |"; rule="|---|"
    for t in "${scene_titles[@]}"; do header+=" $t |"; rule+="---:|"; done
    echo "$header"; echo "$rule"
    # The fastest peer of each scene (not the engine); its figure is ms[family|label|scene].
    declare -A best_label=()
    for scene in "${scenes[@]}"; do
      best_label[$scene]=""
      for entry in "${contenders[@]}"; do
        label=${entry%%|*}
        [ "$label" != "$engine_label" ] || continue
        v=${ms["$family|$label|$scene"]:-}
        [[ "$v" =~ ^[0-9.]+$ ]] || continue
        b=${ms["$family|${best_label[$scene]}|$scene"]:-}
        if [ -z "$b" ] || awk -v a="$v" -v b="$b" 'BEGIN{exit !(a<b)}'; then
          best_label[$scene]=$label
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
        best=${ms["$family|${best_label[$scene]}|$scene"]:-}
        if [[ "$v" =~ ^[0-9.]+$ ]] && [ -n "$best" ]; then
          row+=" $(awk -v a="$v" -v b="$best" 'BEGIN{printf "%.2f (%.2f×)", a, a/b}') |"
        elif [ -n "$v" ]; then
          row+=" $v |"
        else
          row+=" — |"
        fi
      done
      echo "$row"
    done
    # Medians of a few rounds on a noisy machine can tip either way where two contenders
    # tie; the rounds themselves, each pair run in the same scene's turn, show it.
    line="Rounds in which the engine was faster than the scene's fastest peer (in each round, the two run in the same scene's turn, under a minute apart):"
    for i in "${!scenes[@]}"; do
      scene=${scenes[$i]}
      won=0 paired=0
      for round in $(seq 1 "$rounds"); do
        e=${round_ms["$family|$engine_label|$scene|$round"]:-}
        p=${round_ms["$family|${best_label[$scene]}|$scene|$round"]:-}
        [ -n "$e" ] && [ -n "$p" ] || continue
        paired=$((paired + 1))
        if awk -v a="$e" -v b="$p" 'BEGIN{exit !(a<b)}'; then won=$((won + 1)); fi
      done
      line+=" ${scene_titles[$i]}: $won of $paired;"
    done
    echo
    echo "${line%;}."
  done
  echo
  echo "## Other figures"
  echo
  echo "The engine alone, Release build, same display. Allocations are operator-new calls of" \
    "the whole process (the engine's containers and strings, any C++ in the driver; malloc" \
    "from C code such as SDL and Mesa is not counted) from one frame callback's start to the" \
    "next, so the render pass and present count; 30 warm-up frames first."
  echo
  echo "| figure | value | goal |"
  echo "|---|---|---|"
  echo "| \`DrawSprite\` over 1 000 registered pictures, per call, median of 300 frames (warm: the same calls again at once) | $(per_family submit_cell) | ≤ 50 ns |"
  declare -A scene_title=(
    [sprites]="sprites (1 000 \`DrawSprite\` on three layers, viewport moving)"
    [animations]="animations (100, \`DrawSpriteA\`, \`SetAnimation\`, \`ResetAnimation\`)"
    [lines]="lines (1 000 \`DrawLine\`, widths 1–4, two layers)"
    [text]="text (40 \`Print\` of 46 glyphs, 40 \`PrintDigit\`)"
    [gui]="GUI (8 widgets from a kvgui file; a label's text and a panel's place change each frame)"
  )
  for scene in "${alloc_scenes[@]}"; do
    echo "| Heap allocations per steady frame: ${scene_title[$scene]} | $(per_family allocs_cell "$scene") | 0 |"
  done
  preload=$(benchmark_ms BM_PreloadFolder)
  walks=$(benchmark_ms BM_RefWalkPerFile)
  echo "| Preloading 1 000 files in 10 folders (\`ResourceIni\`, one tree walk) |" \
    "${preload:-failed}${preload:+ ms} | one tree walk (a walk per file: ${walks:-?} ms) |"
  echo "| \`netserver\`'s relay, 50 clients (40 stay, 10 come and go), 2 000 texts each | $(relay_cell) | nothing lost |"
  sound=${figure[sound|ms]:-}
  echo "| \`SoundPlay\` to the first non-silent mixed sample at the output (SDL's disk audio driver)," \
    "median of ${figure[sound|plays]:-?} plays | ${sound:-failed}${sound:+ ms (max ${figure[sound|max_ms]} ms)} | ≤ 30 ms |"
} >"$report"
echo
cat "$report"
echo
echo "Written to $report"
