#!/usr/bin/env bash
# Memory per minute of song: the game's peak memory (headless, the bot playing at hard) for a song
# made TIMES times as long (bench/long_song.c writes both of its tracks again back to back), in a
# copy of the assets beside a link to the binary, against the song as shipped; the slope is the
# cost of each further minute. Each run is done RUNS times (default 3), the medians used.
# Usage: bench/song_memory.sh [BINARY] (default build/ballad); SONG and TIMES (default "6 43",
# about 8 and 60 minutes: a limit may refuse the long one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="${1:-$root/build/ballad}"
runs="${RUNS:-3}"
song="${SONG:-ban-nhac-duong-pho_den-xanh-den-do}"
times="${TIMES:-6 43}"
assets="$(dirname "$bin")/assets"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cc -O2 -o "$tmp/long_song" "$root/bench/long_song.c" -lsndfile
length=$(mpg123 -t -v "$assets/MusicData/${song}_Inst.mp3" 2>&1 | grep -o '\[[0-9]*:[0-9]*\] Decoding' | tr -d '[]' |
  awk -F'[: ]' '{print $1*60+$2}')

# peak MiB of one run over a copy of the assets whose song is `n` times as long
peak() {
  local n=$1 dir="$tmp/game$1"
  if [ ! -d "$dir" ]; then
    mkdir -p "$dir"
    cp -al "$assets" "$dir/assets"
    cp -l "$bin" "$dir/ballad" 2>/dev/null || cp "$bin" "$dir/ballad"  # the game finds its assets beside its real path
    for track in Inst Voices; do
      rm "$dir/assets/MusicData/${song}_$track.mp3"
      "$tmp/long_song" "$assets/MusicData/${song}_$track.mp3" "$dir/assets/MusicData/${song}_$track.mp3" "$n"
    done
  fi
  : >"$tmp/peaks"
  for _ in $(seq "$runs"); do
    rm -rf "$tmp/data"
    /usr/bin/time -f '%M' -o "$tmp/time" "$dir/ballad" --headless --data-dir "$tmp/data" --song "$song" \
      --difficulty hard --autoplay --seconds $((length * n + 10)) >"$tmp/out" 2>&1 || true
    tail -1 "$tmp/time" >>"$tmp/peaks"
    grep -q "longer than the limit" "$tmp/data/logs/ballad.log" && echo "refused" >"$tmp/refused$n"
  done
  sort -g "$tmp/peaks" | awk '{v[NR]=$1} END {printf "%.1f", v[int((NR+1)/2)] / 1024}'
}

base=$(peak 1)
printf '%s, %d s: peak %s MiB\n' "$song" "$length" "$base"
for n in $times; do
  p=$(peak "$n")
  minutes=$(awk -v l="$length" -v n="$n" 'BEGIN {printf "%.1f", l * n / 60}')
  state=$([ -f "$tmp/refused$n" ] && echo "refused as too long" || echo "played")
  awk -v p="$p" -v b="$base" -v l="$length" -v n="$n" -v m="$minutes" -v s="$state" \
    'BEGIN {printf "%s minutes (%s): peak %.1f MiB, %.2f MiB per further minute\n", m, s, p, (p - b) / (l * (n - 1) / 60)}'
done
