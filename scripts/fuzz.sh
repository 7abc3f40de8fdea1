#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target side by side for SECONDS (60 by default) each;
# fails when one of them crashes, leaks, hangs or trips a sanitizer. Inputs the run finds are kept
# in build/fuzz/corpus/<target> (next runs start from them), failing inputs in build/fuzz/artifacts/.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

scripts/setup.sh fuzz

# The targets' scratch files, removed at the end (a stopped fuzzer leaves its own behind). The stores
# sync every commit: on a memory file system a run makes many more executions.
scratch_base="${TMPDIR:-/tmp}"
if [[ -d /dev/shm && -w /dev/shm ]]; then
  scratch_base=/dev/shm
fi
scratch=$(mktemp -d "$scratch_base/kestrune-fuzz-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"

build=build/fuzz
mkdir -p "$build/artifacts"
targets=()
for program in "$build"/tests/fuzz/fuzz_*; do
  [[ -x "$program" && -f "$program" ]] && targets+=("$(basename "$program")")
done
if ((${#targets[@]} == 0)); then
  echo "fuzz: no fuzz targets were built" >&2
  exit 1
fi

pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" \
    "$build/corpus/$target" "tests/fuzz/corpus/$target" >"$build/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$build/$target.log" | tail -1 || true)
    echo "fuzz: $target passed ${seconds}s: ${done_line:-no summary}"
  else
    failed=1
    echo "fuzz: $target FAILED (log: $build/$target.log)" >&2
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$build/$target.log" | head -20 >&2 || true
  fi
done
exit "$failed"
