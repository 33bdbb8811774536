#!/usr/bin/env bash
# Peak memory of a hard round in the window: Xvfb for the display and a PulseAudio null sink (started
# here) for the sound, measured by /usr/bin/time -v. Each run is printed with the median of RUNS
# (default 3). Usage: bench/window_memory.sh [BINARY] (default build/ballad); SONG and SECONDS_PLAYED
# choose the round (default gio-som_pho-dem-mua, 40 s).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="${1:-$root/build/ballad}"
runs="${RUNS:-3}"
song="${SONG:-gio-som_pho-dem-mua}"
seconds="${SECONDS_PLAYED:-40}"
tmp=$(mktemp -d)
. "$root/bench/null_sink.sh"
: >"$tmp/peaks"
for i in $(seq "$runs"); do
  rm -rf "$tmp/data"
  PULSE_SERVER="unix:$pulse/native" SDL_AUDIODRIVER=pulseaudio xvfb-run -a /usr/bin/time -v "$bin" \
    --data-dir "$tmp/data" --song "$song" --difficulty hard --autoplay --seconds "$seconds" >"$tmp/out" 2>&1 ||
    { tail -20 "$tmp/out" >&2; echo "window_memory: run $i failed" >&2; exit 1; }
  kb=$(grep -o 'Maximum resident set size (kbytes): [0-9]*' "$tmp/out" | grep -o '[0-9]*$')
  echo "$kb" >>"$tmp/peaks"
  awk -v k="$kb" -v i="$i" 'BEGIN {printf "run %d: peak %.1f MiB\n", i, k / 1024}'
done
sort -g "$tmp/peaks" | awk '{v[NR]=$1} END {printf "%s hard, %s s in the window: median peak %.1f MiB\n", "'"$song"'", "'"$seconds"'", v[int((NR+1)/2)] / 1024}'
