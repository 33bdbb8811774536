#!/usr/bin/env bash
# Frame pacing and CPU in the window, measured from outside the game: Xvfb for the display, a
# PulseAudio null sink (started here) for the sound, bench/present_hook.c preloaded to stamp every
# present. For each case it waits WARMUP seconds, then over SPAN seconds reads the process's CPU
# (user and kernel, /proc) and its wake-ups (context switches of all its threads), and the
# present-to-present intervals in that span (a still frame is not presented: an interval of whole
# frames counts as skips, and the frame p99 splits it); then the time from the frame loop's end
# (its last present or its last look for events, whichever came later) to the process's exit
# (quit). Each case runs RUNS times (default 3); the median run by CPU is printed.
#   round     a hard round of the densest chart played by the bot
#   title, mode, songlist   the title, the mode screen and the song list, nothing touched
#   songlist-open  the mode screen, "free play" tapped at 3 s: the song list's first frame runs
#                  from the start of its loading (the heaviest run of long frames after the tap)
#                  to the first present after it (a still screen presents nothing, so present
#                  gaps alone do not show it)
# Usage: bench/window_pacing.sh [BINARY] (default build/ballad); CASES picks cases (default all).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="${1:-$root/build/ballad}"
runs="${RUNS:-3}"
warmup="${WARMUP:-6}"
span="${SPAN:-10}"
song="${SONG:-ban-nhac-duong-pho_den-xanh-den-do}"
cases="${CASES:-round title mode songlist songlist-open}"
tmp=$(mktemp -d)
cc -O2 -shared -fPIC -o "$tmp/hook.so" "$root/bench/present_hook.c" -ldl
. "$root/bench/null_sink.sh"
tick=$(getconf CLK_TCK)

# user and kernel ticks of the process; each thread's context switches into FILE
sample() {
  local pid=$1 file=$2 f
  : >"$file"
  for f in /proc/"$pid"/task/*/status; do
    awk -v f="$f" '/ctxt_switches/ {s += $2} END {print f, s + 0}' "$f" >>"$file" 2>/dev/null || true
  done
  echo "$(cut -d' ' -f14,15 "/proc/$pid/stat") $(awk '/VmHWM/ {print $2}' "/proc/$pid/status")"
}

# wake-ups between two samples, counted over the threads alive at both; then the main thread's
wakeups() {
  awk -v main="/task/$3/" 'NR == FNR {a[$1] = $2; next} ($1 in a) {s += $2 - a[$1]; if (index($1, main)) m = $2 - a[$1]}
    END {print s + 0, m + 0}' "$1" "$2"
}

run_case() {
  local name=$1 i=$2 args=() seconds=$((warmup + span + 1))
  case "$name" in
  round) args=(--song "$song" --difficulty hard --autoplay) ;;
  title) args=() ;;
  mode) args=(--scene ModeSelect) ;;
  songlist) args=(--scene LevelSelect) ;;
  songlist-open)
    printf '3 down 0 540 1170\n3.05 up 0 540 1170\n' >"$tmp/open.script"
    args=(--scene ModeSelect --script "$tmp/open.script") seconds=8 ;;
  esac
  rm -rf "$tmp/data" "$tmp/pid" "$tmp/end" "$tmp/presents" "$tmp/presents.loop"
  PULSE_SERVER="unix:$pulse/native" SDL_AUDIODRIVER=pulseaudio BALLAD_PRESENT_LOG="$tmp/presents" \
    xvfb-run -a sh -c 'echo $$ >"$0/pid"; LD_PRELOAD="$0/hook.so" "$@"; date +%s%N >"$0/end"' "$tmp" \
    "$bin" --data-dir "$tmp/data" --seconds "$seconds" "${args[@]}" >"$tmp/out" 2>&1 &
  local job=$!
  for _ in $(seq 100); do [ -s "$tmp/pid" ] && break; sleep 0.05; done
  local shpid pid=""
  shpid=$(cat "$tmp/pid")
  for _ in $(seq 100); do pid=$(pgrep -P "$shpid" | head -1 || true); [ -n "$pid" ] && break; sleep 0.02; done
  local t0=$(date +%s%N)
  if [ "$name" = songlist-open ]; then
    wait "$job" || { tail -20 "$tmp/out" >&2; echo "window_pacing: $name run $i failed" >&2; exit 1; }
    # The loading is the heaviest run of long frames after the tap (chained while each starts
    # within 2 ms of the last one's end; a loaded machine makes other frames long too); the list
    # shows at the first present after the run's longest frame (a run may go on past it).
    awk -v t0="$t0" -v i="$i" -v out="$tmp/medians" 'NR == FNR {
        if (FNR == 1 || $1 < t0 + 3e9) next
        if (cf && $1 - ct <= 2e6) {ct = $2; cw += $2 - $1} else {cf = $1; ct = $2; cw = $2 - $1; cl = 0}
        if ($2 - $1 > cl) {cl = $2 - $1; ce = $2}
        if (cw > best) {best = cw; from = cf; to = ce}
        next}
      from && !shown && $1 >= to {shown = $1}
      END {
        gap = shown ? shown - from : 0
        printf "songlist-open run %d: song list first frame %.0f ms\n", i, gap / 1e6
        print gap / 1e6 >> out
      }' "$tmp/presents.loop" "$tmp/presents"
    return
  fi
  sleep "$warmup"
  local a=$(sample "$pid" "$tmp/sw.a") ta=$(date +%s%N)
  sleep "$span"
  local b="$(sample "$pid" "$tmp/sw.b") $(wakeups "$tmp/sw.a" "$tmp/sw.b" "$pid")" tb=$(date +%s%N)
  wait "$job" || { tail -20 "$tmp/out" >&2; echo "window_pacing: $name run $i failed" >&2; exit 1; }
  local end=$(cat "$tmp/end") loop=$(cat "$tmp/presents.loop" 2>/dev/null || echo 0)
  awk -v a="$a" -v b="$b" -v ta="$ta" -v tb="$tb" -v t0="$t0" -v end="$end" -v loop="$loop" -v tick="$tick" -v name="$name" \
    -v i="$i" '
    { p[NR] = $1 }
    END {
      split(a, A, " "); split(b, B, " ")
      wall = (tb - ta) / 1e9
      user = (B[1] - A[1]) / tick; sys = (B[2] - A[2]) / tick
      n = 0; over = 0; worst = 0; gap = 0
      for (k = 2; k <= NR; ++k) {
        if (p[k - 1] < ta || p[k] > tb) continue
        d[++n] = (p[k] - p[k - 1]) / 1e6
        if (d[n] > 25) ++over
        if (d[n] > worst) worst = d[n]
        # A still frame is not presented: an interval of k frames (within 2.5 ms) is k-1 skips.
        f = int(d[n] / 16.667 + 0.5)
        if (f >= 2 && d[n] - f * 16.667 < 2.5 && d[n] - f * 16.667 > -2.5) { skipped += f - 1; for (j = 0; j < f; ++j) g[++m] = d[n] / f }
        else { g[++m] = d[n]; if (d[n] > 25) ++late }
      }
      for (x = 2; x <= m; ++x) { v = g[x]; for (y = x - 1; y >= 1 && g[y] > v; --y) g[y + 1] = g[y]; g[y + 1] = v }
      gp99 = m ? g[int(m * 0.99) + 1 > m ? m : int(m * 0.99) + 1] : 0
      for (x = 2; x <= n; ++x) { v = d[x]; for (y = x - 1; y >= 1 && d[y] > v; --y) d[y + 1] = d[y]; d[y + 1] = v }
      p50 = n ? d[int(n * 0.5) + 1] : 0; p99 = n ? d[int(n * 0.99) + 1 > n ? n : int(n * 0.99) + 1] : 0
      last = NR && p[NR] > loop ? p[NR] : loop
      quit = last ? (end - last) / 1e6 : 0
      printf "%s run %d: cpu %.1f%% of a core (kernel %.1f%%), wake-ups %.0f/s (main thread %.0f/s), presents %.2f/s, interval p50 %.2f p99 %.2f max %.2f ms, %d over 25 ms; still frames skipped %d, frame p99 %.2f ms with those split, %d late over 25 ms; peak %.0f MiB, quit %.0f ms\n",
        name, i, 100 * (user + sys) / wall, 100 * sys / wall, B[4] / wall, B[5] / wall, n / wall, p50, p99, worst, over, skipped, gp99, late, B[3] / 1024, quit
      print 100 * (user + sys) / wall, $0 >> "'"$tmp"'/medians"
    }' "$tmp/presents"
}

for name in $cases; do
  : >"$tmp/medians"
  for i in $(seq "$runs"); do run_case "$name" "$i"; done
  sort -g "$tmp/medians" | awk -v name="$name" '{v[NR] = $1} END {printf "%s: median %s %.1f\n", name, name == "songlist-open" ? "first frame ms" : "cpu %", v[int((NR + 1) / 2)]}'
done
