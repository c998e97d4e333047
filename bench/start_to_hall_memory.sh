#!/usr/bin/env bash
# Peak memory of one run from start to the hall: a first start through the
# login page (tests/e2e/login/first_wechat_login.txt) to the lobby built and
# its loading cover gone, against the local game server.
#
#   bench/start_to_hall_memory.sh [--window] [BUILD_DIR]
#
# Headless by default; --window opens the SDL window (on a private Xvfb when
# no DISPLAY is set). Prints the peak resident set (ru_maxrss) in MiB and the
# renderer the window used. Environment such as SDL_RENDER_DRIVER=opengl
# passes through to the app.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
window=0
if [ "${1:-}" = "--window" ]; then window=1; shift; fi
build="${1:-$root/build}"

work="$(mktemp -d "${TMPDIR:-/tmp}/kesh-memory-XXXXXX")"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$build/bin/kesh-server" --port 0 --db "$work/server.db" --assets "$root/assets" >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log" | head -n 1)"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the game server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
base="http://127.0.0.1:$port"
cat >"$work/settings.json" <<JSON
{
  "server": {"release_url": "$base", "test_url": "$base"},
  "wechat": {"api_base_url": "$base"},
  "app": {"privacy_url": "$base/privacy"}
}
JSON
{
  cat "$root/tests/e2e/login/first_wechat_login.txt"
  echo "wait-gone */idlePrefabs 10"
  echo "seconds 1"
} >"$work/to_hall.txt"

run=("$build/bin/kesh" --settings "$work/settings.json" --data-dir "$work/data" --script "$work/to_hall.txt")
if [ "$window" = 0 ]; then
  run+=(--headless --fast)
elif [ -z "${DISPLAY:-}" ]; then
  Xvfb -displayfd 3 -screen 0 800x1400x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true; cleanup' EXIT
  for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$work/display")"
fi
# The app is the only child measured (ru_maxrss of the children waited for).
python3 - "$work/app.log" "${run[@]}" <<'PY'
import resource, subprocess, sys
log, cmd = sys.argv[1], sys.argv[2:]
with open(log, "w") as out:
    status = subprocess.call(cmd, stdout=out, stderr=subprocess.STDOUT)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
text = open(log, encoding="utf-8", errors="replace").read()
renderer = next((l.split("window on ", 1)[1].strip() for l in text.splitlines() if "window on " in l), "headless")
if status != 0:
    sys.stderr.write(text[-2000:] + "\nthe run to the hall failed\n")
    sys.exit(1)
print(f"peak RSS {peak / 1024:.1f} MiB ({renderer})")
PY
