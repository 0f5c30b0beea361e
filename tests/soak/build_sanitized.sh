#!/usr/bin/env bash
# Builds the game with AddressSanitizer and UndefinedBehaviorSanitizer into a tree of its
# own, using the content the main tree generated; later calls rebuild what changed.
# Usage: build_sanitized.sh SOURCE_ROOT BUILD_DIR ASSETS_DIR BUILD_TYPE
set -euo pipefail
root=$1 out=$2 assets=$3 type=$4
if [ ! -f "$out/CMakeCache.txt" ]; then
  # With clang where it is installed (scripts/setup installs it for the fuzz targets): it
  # compiles the sanitized game in three quarters of GCC's time, and the soak runs a fifth
  # faster on what it makes.
  compilers=()
  command -v clang++ >/dev/null && command -v clang >/dev/null &&
    compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  cmake -S "$root" -B "$out" -G Ninja -DLUMORA_SANITIZE=ON -DLUMORA_TESTS=OFF "${compilers[@]}" \
    -DLUMORA_PREBUILT_ASSETS="$assets" -DCMAKE_BUILD_TYPE="$type" >/dev/null
fi
cmake --build "$out" --target lumora
