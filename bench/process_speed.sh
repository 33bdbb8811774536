#!/usr/bin/env bash
# Runs the game binary once per built-in song, headless, hard, played by the bot, process start to
# exit, and prints each song's speed against real time with the process's peak memory. Each song
# runs RUNS times (default 3) and the median is printed: on a shared machine single runs scatter.
# Usage: bench/process_speed.sh [BINARY] (default build/ballad; its assets/ sits beside it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="${1:-$root/build/ballad}"
runs="${RUNS:-3}"
assets="$(dirname "$bin")/assets"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
command -v mpg123 >/dev/null || { echo "process_speed: needs the mpg123 tool for song lengths" >&2; exit 1; }

median() { sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

printf '%-34s %7s %8s %8s %9s\n' song seconds wall_s ratio peak_MiB
for id in $(grep -o '"id" *: *"[^"]*"' "$assets/SongData.json" | sed 's/.*"\([^"]*\)"$/\1/'); do
  music="$assets/MusicData/${id}_Inst.mp3"
  [ -f "$music" ] || continue
  # The song's length in whole seconds, then room for the start and the last notes.
  len=$(mpg123 -t -v "$music" 2>&1 | grep -o '\[[0-9]*:[0-9]*\] Decoding' | tr -d '[]' | awk -F'[: ]' '{print $1*60+$2}')
  seconds=$((len + 8))
  : >"$tmp/walls"; : >"$tmp/peaks"
  for _ in $(seq "$runs"); do
    rm -rf "$tmp/data"
    # The wall time from the clock in nanoseconds: time(1) gives hundredths, 5% of a song's run.
    t0=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$tmp/time" "$bin" --headless --data-dir "$tmp/data" --song "$id" --difficulty hard \
      --autoplay --seconds "$seconds" >"$tmp/out" 2>&1
    t1=$(date +%s%N)
    grep -q "autoplay: song=$id .* misses=0 " "$tmp/out" || { echo "process_speed: $id not played without a miss" >&2; exit 1; }
    read -r peak <"$tmp/time"
    wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.4f", (b - a) / 1e9}')
    echo "$wall" >>"$tmp/walls"; echo "$peak" >>"$tmp/peaks"
  done
  wall=$(median <"$tmp/walls"); peak=$(median <"$tmp/peaks")
  awk -v id="$id" -v s="$seconds" -v w="$wall" -v p="$peak" \
    'BEGIN {printf "%-34s %7d %8.3f %8.0f %9.1f\n", id, s, w, (w > 0 ? s / w : 0), p / 1024}'
done
