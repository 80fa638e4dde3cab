#!/usr/bin/env bash
# Whole-process speed and memory: dun beside lz4 -1, zstd -1 and gzip -1 on
# the same files, each run alternately, medians of CPU time (user + system)
# and peak memory above dun's own baseline (the peak of dun --version).
# Every row is measured three ways: file to file, to standard output
# (-c) on /dev/null, and to standard output on a pipe that is drained;
# each is held to the goal on its own.
# Usage: bash bench/process_bench.sh [RUNS]   (default 9)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target dun process_timer make_process_inputs >/dev/null

build=$PWD/build/release
# DUN=path measures another build of dun (an older one, for before and after).
dun=${DUN:-$build/cli/dun}
timer=$build/bench/process_timer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in/small" "$work/out"
"$build/bench/make_process_inputs" "$work/in" 300 >"$work/inputs.txt"
inputs=(long_runs random text machine_code runs_of_3)

# measure LABEL PREPARE COMMAND...: PREPARE runs untimed before each run
# (removing the output, so that every run writes a new file).
measure() {
  local label=$1 prepare=$2
  shift 2
  eval "$prepare"
  "$timer" "$@" >>"$work/times.$label"
}

median() {  # column of a times file -> median
  cut -d' ' -f"$2" "$1" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

# Start-up alone, alternating with lz4's; dun's peak here is the baseline
# that the memory goals are measured from.
: >"$work/times.baseline"
: >"$work/times.v.lz4"
for _ in $(seq "$runs"); do
  "$timer" "$dun" --version >>"$work/times.baseline"
  "$timer" lz4 --version >>"$work/times.v.lz4"
done
baseline_kib=$(median "$work/times.baseline" 3)

# Compressed forms to extract from, made once.
for f in "${inputs[@]}"; do
  src=$work/in/$f.bin
  "$dun" -c "$src" >"$work/in/$f.dun"
  lz4 -q -1 -c "$src" >"$work/in/$f.lz4"
  zstd -q -1 -c "$src" >"$work/in/$f.zst"
  gzip -1 -c "$src" >"$work/in/$f.gz"
done

o=$work/out
for _ in $(seq "$runs"); do
  for f in "${inputs[@]}"; do
    src=$work/in/$f.bin
    measure "c.$f.dun" "rm -f $o/$f.dun" "$dun" -o "$o/$f.dun" "$src"
    measure "c.$f.lz4" "rm -f $o/$f.lz4" lz4 -q -1 "$src" "$o/$f.lz4"
    measure "c.$f.zstd" "rm -f $o/$f.zst" zstd -q -1 "$src" -o "$o/$f.zst"
    measure "c.$f.gzip" "rm -f $o/$f.gz" sh -c "gzip -1 -c '$src' > '$o/$f.gz'"
    measure "d.$f.dun" "rm -f $o/$f.x" "$dun" -d -o "$o/$f.x" "$work/in/$f.dun"
    measure "d.$f.lz4" "rm -f $o/$f.x" lz4 -q -d "$work/in/$f.lz4" "$o/$f.x"
    measure "d.$f.zstd" "rm -f $o/$f.x" zstd -q -d "$work/in/$f.zst" -o "$o/$f.x"
    measure "d.$f.gzip" "rm -f $o/$f.x" sh -c "gzip -d -c '$work/in/$f.gz' > '$o/$f.x'"
    for to in null pipe; do
      pipe=()
      if [ "$to" = pipe ]; then pipe=(--pipe); fi
      measure "c.$f.dun.$to" : "${pipe[@]}" "$dun" -c "$src"
      measure "c.$f.lz4.$to" : "${pipe[@]}" lz4 -q -1 -c "$src"
      measure "d.$f.dun.$to" : "${pipe[@]}" "$dun" -d -c "$work/in/$f.dun"
      measure "d.$f.lz4.$to" : "${pipe[@]}" lz4 -q -d -c "$work/in/$f.lz4"
    done
  done
  # A batch of small files: wall time, outputs beside the sources.
  measure "b.dun" "rm -f $work/in/small/*.dun" "$dun" "$work"/in/small/*.txt
  measure "b.gzip" "rm -f $work/in/small/*.gz" gzip -k -1 "$work"/in/small/*.txt
done

ms() { awk -v us="$1" 'BEGIN {printf "%.1f", us / 1000}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
# "ok" or "MISSED": the ratio to lz4 against its goal.
verdict() { awk -v r="$1" -v g="$2" 'BEGIN {print (r <= g ? "ok" : "MISSED")}'; }

echo "Medians of $runs alternating runs; CPU = user + system time of the whole process."
echo "To: file = file to file; null = -c on /dev/null; pipe = -c on a pipe that another process drains."
echo "dun --version peaks at $baseline_kib KiB; 'dun peak' is above that; the goal is 2 N + 1 MiB to compress, N + C + 1 MiB to extract (N content, C compressed size)."
echo "Speed goal: every row at most 1.0 of lz4 -1, compressing long runs, text and machine code at most 0.5."
echo
row() {
  printf '| %-24s | %-4s | %8s | %8s | %8s | %8s | %6s | %6s | %-10s | %-18s |\n' "$@"
}
row "whole process" "to" "dun ms" "lz4 ms" "zstd ms" "gzip ms" "÷lz4" "÷zstd" "÷lz4 goal" "dun peak / goal"
printf '|%s|\n' "--------------------------|------|----------|----------|----------|----------|--------|--------|------------|--------------------"
d=$(median "$work/times.baseline" 1)
l=$(median "$work/times.v.lz4" 1)
r=$(ratio "$d" "$l")
row "start-up (--version)" "" "$(ms "$d")" "$(ms "$l")" "" "" "$r" "" "1.0 $(verdict "$r" 1.0)" ""
for op in c d; do
  for f in "${inputs[@]}"; do
    n=$(stat -c %s "$work/in/$f.bin")
    packed=$(stat -c %s "$work/in/$f.dun")
    # The goal: compress within 2 N + 1 MiB, extract within N + C + 1 MiB.
    if [ "$op" = c ]; then what="compress $f"; goal=$((2 * n)); else
      what="extract $f"; goal=$((n + packed)); fi
    speed_goal=1.0
    if [ "$op" = c ] && [ "$f" != random ] && [ "$f" != runs_of_3 ]; then speed_goal=0.5; fi
    for to in file null pipe; do
      suffix=""
      if [ "$to" != file ]; then suffix=".$to"; fi
      d=$(median "$work/times.$op.$f.dun$suffix" 1)
      l=$(median "$work/times.$op.$f.lz4$suffix" 1)
      z="" g="" rz=""
      if [ "$to" = file ]; then
        z=$(median "$work/times.$op.$f.zstd" 1)
        g=$(median "$work/times.$op.$f.gzip" 1)
        rz=$(ratio "$d" "$z")
        z=$(ms "$z")
        g=$(ms "$g")
      fi
      peak=$(( $(median "$work/times.$op.$f.dun$suffix" 3) - baseline_kib ))
      peak_text=$(awk -v p="$peak" -v g="$goal" \
        'BEGIN {printf "%.1f / %.1f MiB %s", p / 1024, g / 1048576 + 1, (p / 1024 <= g / 1048576 + 1 ? "ok" : "MISSED")}')
      r=$(ratio "$d" "$l")
      row "$what" "$to" "$(ms "$d")" "$(ms "$l")" "$z" "$g" "$r" "$rz" \
        "$speed_goal $(verdict "$r" "$speed_goal")" "$peak_text"
    done
  done
done
bd=$(median "$work/times.b.dun" 2)
bg=$(median "$work/times.b.gzip" 2)
row "300 x 2 KB, wall" "file" "$(ms "$bd")" "" "" "$(ms "$bg")" "" "" "" "÷gzip $(ratio "$bd" "$bg")"
echo
sed 's/^/input: /' "$work/inputs.txt"
