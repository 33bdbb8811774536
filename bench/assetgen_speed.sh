#!/usr/bin/env bash
# Generates built-in songs with the content generator and prints, per song, the median over RUNS
# runs (default 5) of the process's CPU (perf stat task-clock, or user+system from time(1) when
# perf is missing) and of the generator's own voice and total times (wall). On a shared machine
# the CPU figure is the steadier one. With REF=DIR every file a song writes is compared byte for
# byte (cmp) with the file of the same name under DIR, e.g. a folder written by another build.
# Usage: bench/assetgen_speed.sh [ASSETGEN] [SONG...] (default build/assetgen and four songs of
# different tempi and lengths).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="${1:-$root/build/assetgen}"
[ $# -gt 0 ] && shift
songs=("$@")
[ ${#songs[@]} -gt 0 ] || songs=(tutorial gio-som_pho-dem-mua ban-nhac-duong-pho_nhip-pho chu-bay_ly-ca-phe-sua)
runs="${RUNS:-5}"
catalogue="$root/assets/SongData.json"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
have_perf=0
perf stat -x, -e task-clock -o "$tmp/probe" true >/dev/null 2>&1 && have_perf=1

median() { sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

printf '%-36s %8s %8s %8s %s\n' song cpu_s voice_s total_s output
for id in "${songs[@]}"; do
  : >"$tmp/cpu"; : >"$tmp/voice"; : >"$tmp/total"
  same="-"
  for r in $(seq "$runs"); do
    rm -rf "$tmp/out"
    if [ "$have_perf" = 1 ]; then
      perf stat -x, -e task-clock -o "$tmp/stat" "$bin" song "$id" --out "$tmp/out" --catalogue "$catalogue" \
        >"$tmp/log" 2>&1 || { tail -5 "$tmp/log" >&2; echo "assetgen_speed: $id failed" >&2; exit 1; }
      awk -F, '/task-clock/ {printf "%.3f\n", $1 / 1000}' "$tmp/stat" >>"$tmp/cpu"
    else
      /usr/bin/time -f '%U %S' -o "$tmp/time" "$bin" song "$id" --out "$tmp/out" --catalogue "$catalogue" \
        >"$tmp/log" 2>&1 || { tail -5 "$tmp/log" >&2; echo "assetgen_speed: $id failed" >&2; exit 1; }
      awk '{printf "%.3f\n", $1 + $2}' "$tmp/time" >>"$tmp/cpu"
    fi
    line=$(grep -o "assetgen: $id .*" "$tmp/log" | head -1)
    sed 's/.*voice \([0-9.]*\) s.*/\1/' <<<"$line" >>"$tmp/voice"
    sed 's/.*total \([0-9.]*\) s.*/\1/' <<<"$line" >>"$tmp/total"
    if [ "$r" = 1 ] && [ -n "${REF:-}" ]; then
      same="identical"
      while IFS= read -r f; do
        rel=${f#"$tmp/out/"}
        cmp -s "$f" "$REF/$rel" || { same="differs:$rel"; break; }
      done < <(find "$tmp/out" -type f | sort)
    fi
  done
  printf '%-36s %8.3f %8.2f %8.2f %s\n' "$id" "$(median <"$tmp/cpu")" "$(median <"$tmp/voice")" \
    "$(median <"$tmp/total")" "$same"
done
