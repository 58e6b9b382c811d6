#!/usr/bin/env bash
# Builds everything (the user interface included) with a sanitizer in a folder of its own and runs
# every test there. Exits non-zero on any failing test or sanitizer report.
#   tools/sanitize.sh [address|thread|assert]
#     address  clang, AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer (default)
#     thread   clang, ThreadSanitizer
#     assert   g++ with the standard library's own checks (-D_GLIBCXX_ASSERTIONS)
#   TORVA_SANITIZE_BUILD_DIR build folder (default build-asan, build-tsan or build-assert)
#   TORVA_JOBS               parallel build jobs (default 6)
# Each mode takes about a minute to build from scratch and a few seconds to test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-address}
jobs=${TORVA_JOBS:-6}

case "$mode" in
  address)
    flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
    link="-fsanitize=address,undefined"
    build=${TORVA_SANITIZE_BUILD_DIR:-$root/build-asan}
    export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
    export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  thread)
    flags="-fsanitize=thread -fno-omit-frame-pointer"
    compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
    link="-fsanitize=thread"
    build=${TORVA_SANITIZE_BUILD_DIR:-$root/build-tsan}
    export TSAN_OPTIONS=halt_on_error=1:ignore_noninstrumented_modules=1:suppressions=$root/tools/tsan.supp
    ;;
  assert)
    flags="-D_GLIBCXX_ASSERTIONS"
    compilers=(-DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++)
    link=""
    build=${TORVA_SANITIZE_BUILD_DIR:-$root/build-assert}
    ;;
  *)
    echo "usage: $0 [address|thread|assert]" >&2
    exit 2
    ;;
esac

cmake -S "$root" -B "$build" -G Ninja "${compilers[@]}" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$link" \
  -DTORVA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 600
