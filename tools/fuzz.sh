#!/usr/bin/env bash
# Fuzzes four readers for a bounded time each: the project-file reader, the waveform CSV reader, the
# target spectrum reader and the J-SHIS answer readers. A separate clang build with libFuzzer,
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer; each reader starts from its seeds
# in tests/fuzz (seeds/*.torv, the golden and default project files of the round-trip tests;
# seeds/*.csv; seeds_target/*.csv; seeds/jshis_*.json). Exits non-zero on any crash, leak, time-out
# or sanitizer report.
#   TORVA_FUZZ_SECONDS   run time of the project-file reader (default 60); the waveform CSV reader gets
#                        half of it, the other two a third each
#   TORVA_FUZZ_BUILD_DIR build folder (default build-fuzz beside build)
#   TORVA_FUZZ_SEED      libFuzzer's random seed (fixed by default, so that runs repeat)
#   TORVA_JOBS           parallel build jobs (default 6)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TORVA_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${TORVA_FUZZ_SECONDS:-60}
seed=${TORVA_FUZZ_SEED:-20261218}
jobs=${TORVA_JOBS:-6}

for tool in clang clang++; do
  if ! command -v "$tool" >/dev/null; then
    echo "fuzz.sh: $tool is required" >&2
    exit 1
  fi
done

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DTORVA_BUILD_GUI=OFF -DTORVA_BUILD_BENCH=OFF -DTORVA_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_project_file fuzz_wave_csv fuzz_target_csv fuzz_jshis_answer -- -j"$jobs"

artifacts=$build/fuzz/artifacts
mkdir -p "$artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Fuzzes one reader for a bounded time, starting from copies of the given seed inputs. Arguments:
# the fuzz program, the seconds to run, the corpus folder's name, what the reader reads (for the log),
# then the seed inputs.
fuzz_one() {
  local target=$1 run_seconds=$2 corpus=$build/fuzz/$3 what=$4
  shift 4
  mkdir -p "$corpus"
  cp "$@" "$corpus"/
  echo "Fuzzing the $what for ${run_seconds} s"
  "$build/tests/fuzz/$target" \
    -seed="$seed" -max_total_time="$run_seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus"
}

fuzz_one fuzz_project_file "$seconds" corpus "project-file reader" "$root"/tests/fuzz/seeds/*.torv
fuzz_one fuzz_wave_csv "$((seconds / 2))" csv-corpus "waveform CSV reader" "$root"/tests/fuzz/seeds/*.csv
fuzz_one fuzz_target_csv "$((seconds / 3))" target-corpus "target spectrum reader" "$root"/tests/fuzz/seeds_target/*.csv
fuzz_one fuzz_jshis_answer "$((seconds / 3))" jshis-corpus "J-SHIS answer readers" "$root"/tests/fuzz/seeds/jshis_*.json
