#!/usr/bin/env bash
# Builds one libFuzzer target with clang (address and undefined-behaviour sanitizers) from
# the parser sources it lists, then runs it over its seed corpus for a fixed number of runs.
# Usage: run_fuzz.sh NAME SOURCE_ROOT BUILD_DIR RUNS
set -euo pipefail
name=$1 root=$2 out=$3 runs=$4
here="$root/tests/fuzz"
mkdir -p "$out"
read -r -a sources < "$here/${name}_fuzz.sources"
paths=()
for s in "${sources[@]}"; do paths+=("$root/$s"); done
binary="$out/${name}_fuzz"
# A short run (CI's) spends its time compiling, which -O0 halves and line tables alone (all
# a crash's stack needs) cut by a sixth; a long one spends it fuzzing, where -O1 runs up to
# five times the inputs a second (the armature parser).
opt="-O1 -g"
[ "$runs" -le 20000 ] && opt="-O0 -g1"
read -r -a levels <<< "$opt"
# Every file the binary was made from, this script included; the binary is made again
# only when one of them is newer than it, or gone, or it was made at another level.
deps="$binary.deps"
up_to_date() {
  [ -x "$binary" ] && [ -f "$deps" ] && [ "$(cat "$binary.opt" 2>/dev/null)" = "$opt" ] || return 1
  local file
  while read -r file; do
    [ -e "$file" ] && ! [ "$file" -nt "$binary" ] || return 1
  done < "$deps"
}
if ! up_to_date; then
  flags=(-std=c++17 -I"$root" -I"$root/Classes")
  # One translation unit of the target and its sources: the headers they share (the
  # standard library, JSON, SQLite) are compiled once, a fifth of the time of a file each.
  unity="$out/${name}_fuzz_unity.cpp"
  printf '#include "%s"\n' "$here/${name}_fuzz.cpp" "${paths[@]}" > "$unity"
  clang++ "${flags[@]}" "${levels[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    "$unity" -lpugixml -lsqlite3 -o "$binary"
  echo "$opt" > "$binary.opt"
  { clang++ "${flags[@]}" -MM "$unity" | tr -d '\\' | tr ' ' '\n' | grep -v ':$'
    printf '%s\n' "$here/${name}_fuzz.sources" "$here/run_fuzz.sh"; } | grep . | grep -vxF "$unity" | sort -u > "$deps"
fi
# The targets' files go under a TMPDIR of the run's own, removed when it ends, on a memory
# file system where there is one: the settings store syncs each file it writes, which on a
# disk is most of a short run's time.
tmp_root=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && tmp_root=/dev/shm
TMPDIR=$(mktemp -d "$tmp_root/lumora-fuzz-XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
# New inputs go to a scratch folder so the seed corpus in the source tree stays as written.
scratch="$out/${name}_corpus"
rm -rf "$scratch"
mkdir -p "$scratch"
"$binary" -runs="$runs" -max_len=8192 -timeout=10 -rss_limit_mb=1024 "$scratch" "$here/corpus/$name"
