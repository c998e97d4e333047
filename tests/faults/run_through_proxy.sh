#!/usr/bin/env bash
# Runs app scripts headless against the local game server behind the fault
# proxy: one server, one proxy with the given rules, one data folder.
#
#   run_through_proxy.sh KESH KESH_SERVER KESH_FAULT_PROXY SOURCE_DIR RULE... -- SCRIPT...
set -euo pipefail
kesh="$1"; server_bin="$2"; proxy_bin="$3"; source_dir="$4"; shift 4
rules=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do rules+=("$1"); shift; done
[ "${1:-}" = -- ] && shift
[ $# -gt 0 ] || { echo "run_through_proxy: no script given" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/kesh-faults-XXXXXX")"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a program that prints "listening on 127.0.0.1:PORT" first and sets
# `port` to it (not in a subshell: cleanup must know every pid).
start() {
  local log="$1"; shift
  "$@" >"$log" 2>&1 &
  pids+=($!)
  port=""
  for _ in $(seq 1 1000); do
    port="$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" | head -n 1)"
    [ -n "$port" ] && return 0
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.01
  done
  echo "run_through_proxy: $1 did not start" >&2
  cat "$log" >&2
  return 1
}

start "$work/server.log" "$server_bin" --port 0 --db "$work/server.db" --assets "$source_dir/assets"
start "$work/proxy.log" "$proxy_bin" --upstream "127.0.0.1:$port" --hang-seconds 1 "${rules[@]}"
proxy_port="$port"

base="http://127.0.0.1:$proxy_port"
cat >"$work/settings.json" <<JSON
{
  "server": {"release_url": "$base", "test_url": "$base"},
  "wechat": {"api_base_url": "$base"},
  "brick": {"level_service_url": "$base/api/get_level"},
  "app": {"privacy_url": "$base/privacy"}
}
JSON
mkdir -p "$work/data"

for script in "$@"; do
  echo "== $script"
  if ! timeout 120 "$kesh" --headless --fast --script "$script" --settings "$work/settings.json" --data-dir "$work/data"; then
    echo "run_through_proxy: $script failed; faults served:" >&2
    cat "$work/proxy.log" >&2
    exit 1
  fi
done
grep -q '^fault ' "$work/proxy.log" || { echo "run_through_proxy: no fault was served" >&2; exit 1; }
