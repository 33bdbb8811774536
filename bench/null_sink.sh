# Sourced by the window benches: starts a PulseAudio server with a null sink in "$tmp/pulse"
# (the caller's scratch folder) and sets pulse_pid; the caller's EXIT trap kills it. The game
# reaches it with PULSE_SERVER="unix:$pulse/native".
pulse="$tmp/pulse"
mkdir -p "$pulse"
HOME="$pulse" XDG_RUNTIME_DIR="$pulse" PULSE_RUNTIME_PATH="$pulse" pulseaudio -n --daemonize=no \
  --exit-idle-time=-1 --use-pid-file=no -L "module-null-sink sink_name=ballad rate=48000" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$pulse/native" >"$pulse/log" 2>&1 &
pulse_pid=$!
trap 'kill "$pulse_pid" 2>/dev/null || true; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -S "$pulse/native" ] && break; sleep 0.1; done
[ -S "$pulse/native" ] || { cat "$pulse/log" >&2; echo "$(basename "$0"): the sound server did not start" >&2; exit 1; }
