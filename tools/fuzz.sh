#!/usr/bin/env bash
# Fuzzes the project-file reader, then the waveform CSV, target spectrum and J-SHIS answer readers,
# for a bounded time: a separate clang build with libFuzzer,
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer, seeded with project files
# stored in tests/fuzz/seeds (the golden and default project files of the round-trip tests). Exits non-zero on any crash, leak, time-out or sanitizer report.
#   TORVA_FUZZ_SECONDS   run time (default 60)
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

corpus=$build/fuzz/corpus
artifacts=$build/fuzz/artifacts
mkdir -p "$corpus" "$artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cp "$root"/tests/fuzz/seeds/*.torv "$corpus"/

echo "Fuzzing the project-file reader for ${seconds} s"
"$build/tests/fuzz/fuzz_project_file" \
  -seed="$seed" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus"

csv_corpus=$build/fuzz/csv-corpus
mkdir -p "$csv_corpus"
cp "$root"/tests/fuzz/seeds/*.csv "$csv_corpus"/
echo "Fuzzing the waveform CSV reader for $((seconds / 2)) s"
"$build/tests/fuzz/fuzz_wave_csv" \
  -seed="$seed" -max_total_time="$((seconds / 2))" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$csv_corpus"

target_corpus=$build/fuzz/target-corpus
mkdir -p "$target_corpus"
cp "$root"/tests/fuzz/seeds_target/*.csv "$target_corpus"/
echo "Fuzzing the target spectrum reader for $((seconds / 3)) s"
"$build/tests/fuzz/fuzz_target_csv" \
  -seed="$seed" -max_total_time="$((seconds / 3))" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$target_corpus"

jshis_corpus=$build/fuzz/jshis-corpus
mkdir -p "$jshis_corpus"
cp "$root"/tests/fuzz/seeds/jshis_*.json "$jshis_corpus"/
echo "Fuzzing the J-SHIS answer readers for $((seconds / 3)) s"
"$build/tests/fuzz/fuzz_jshis_answer" \
  -seed="$seed" -max_total_time="$((seconds / 3))" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$jshis_corpus"
