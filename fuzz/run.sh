#!/usr/bin/env bash
# Builds the fuzzers (clang, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer),
# writes their seed corpus and runs each of them; a crash, leak, timeout, an
# allocation of 512 MiB or more, or more than 2.5 GiB in use fails the run.
#   fuzz/run.sh [seconds per fuzzer (60)] [build folder (build/fuzz)] [fuzzer names...]
# A picture at the size limit takes seconds under the sanitizers, hence the generous
# per-input timeout. Inputs that fail are kept in <build folder>/artifacts, the
# growing corpus in <build folder>/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${2:-build/fuzz}
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(image dds wav text gui api)

cmake -S fuzz -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$(nproc)" --target make_seeds "${targets[@]/%/_fuzzer}"
rm -rf "$build/seeds"
"$build/make_seeds" "$build/seeds"
mkdir -p "$build/artifacts"

status=0
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  echo "== fuzzing $target for ${seconds} s =="
  if ! "$build/${target}_fuzzer" -max_total_time="$seconds" -timeout=25 \
      -malloc_limit_mb=512 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" \
      "$build/corpus/$target" "$build/seeds/$target"; then
    echo "fuzzer $target failed; the input is in $build/artifacts" >&2
    status=1
  fi
done
exit $status
