#!/usr/bin/env bash
# Runs app scripts end to end: one local game server on a free port, one data
# folder, and the app headless once per script, in order (so a later script
# sees what an earlier one left: the stored login, the server's accounts).
# The app runs --fast: frames back to back, waiting only on the network.
#
#   run_e2e.sh KESH KESH_SERVER SOURCE_DIR [--server-settings FILE] [--prefs FILE] [--seed-file FILE]
#              [--static DIR] STEP...
#
# --prefs copies a preference file into the data folder before the first run.
# --seed-file and --static are handed to the server (its seed file, its pictures).
# A STEP is a SCRIPT, "--scene NAME SCRIPT" (the app starts in scene NAME
# for that script), or "--pay-orders N": exactly N orders are unpaid, and each
# is paid on its payment page as a player in the browser would.
# "--kill-at-board SCRIPT" runs SCRIPT until the app prints its first
# "match3-board:" line and then kills it (SIGKILL: no clean quit, as a phone
# ends an app); "--same-board SCRIPT" runs SCRIPT, whose first such line must
# be the one kept from the killed run.
set -euo pipefail
kesh="$1"; server_bin="$2"; source_dir="$3"; shift 3
server_settings=""; prefs=""; seed_file=""; static_dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    --server-settings) server_settings="$2"; shift 2 ;;
    --seed-file) seed_file="$2"; shift 2 ;;
    --prefs) prefs="$2"; shift 2 ;;
    --static) static_dir="$2"; shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "run_e2e: no script given" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/kesh-e2e-XXXXXX")"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

server_args=(--port 0 --db "$work/server.db" --assets "$source_dir/assets")
[ -n "$server_settings" ] && server_args+=(--settings "$server_settings")
[ -n "$seed_file" ] && server_args+=(--seed-file "$seed_file")
[ -n "$static_dir" ] && server_args+=(--static "$static_dir")
"$server_bin" "${server_args[@]}" >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 1000); do
  port="$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log" | head -n 1)"
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
  sleep 0.01
done
[ -n "$port" ] || { echo "run_e2e: the game server did not start" >&2; cat "$work/server.log" >&2; exit 1; }

base="http://127.0.0.1:$port"
cat >"$work/settings.json" <<JSON
{
  "server": {"release_url": "$base", "test_url": "$base"},
  "wechat": {"api_base_url": "$base"},
  "brick": {"level_service_url": "$base/api/get_level"},
  "app": {"privacy_url": "$base/privacy"}
}
JSON
mkdir -p "$work/data"
[ -n "$prefs" ] && cp "$prefs" "$work/data/prefs.json"

# The unpaid orders' numbers, oldest first.
unpaid_orders() { sqlite3 "$work/server.db" "SELECT pay_sn FROM orders WHERE state = '10' ORDER BY created_at, pay_sn"; }

pay_orders() {
  local want="$1" sns page action sn result
  sns="$(unpaid_orders)"
  if [ "$(printf '%s' "$sns" | grep -c .)" != "$want" ]; then
    echo "run_e2e: expected $want unpaid order(s), found: ${sns:-none}" >&2; return 1
  fi
  for sn in $sns; do
    # The page's first form is its pay button; post what it would post.
    page="$(curl -sf "$base/app/pay/page?sn=$sn")" || { echo "run_e2e: no payment page for $sn" >&2; return 1; }
    action="$(printf '%s' "$page" | sed -n 's/.*<form method="post" action="\([^"]*\)"><input type="hidden" name="sn" value="\([^"]*\)">.*确认支付.*/\1 \2/p' | head -n 1)"
    [ -n "$action" ] || { echo "run_e2e: the page of $sn has no pay button" >&2; return 1; }
    result="$(curl -sf --data-urlencode "sn=${action#* }" "$base${action%% *}")" || return 1
    printf '%s' "$result" | grep -q "支付成功" || { echo "run_e2e: paying $sn failed: $result" >&2; return 1; }
    echo "paid $sn on its page"
  done
}

app_args=(--headless --fast --settings "$work/settings.json" --data-dir "$work/data")
board_line() { grep -m 1 '^match3-board:' "$1" || true; }

# Runs the app on the script until it shows the board, then kills it.
kill_at_board() {
  local script="$1" out="$work/killed.out" pid line=""
  "$kesh" "${app_args[@]}" --script "$script" >"$out" 2>&1 &
  pid=$!
  for _ in $(seq 1 12000); do
    line="$(board_line "$out")"
    [ -n "$line" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  local status=0
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || status=$?
  cat "$out"
  [ -n "$line" ] || { echo "run_e2e: $script showed no match-3 board" >&2; return 1; }
  # 137: killed by the signal; anything else means the app ended on its own first.
  [ "$status" = 137 ] || { echo "run_e2e: the app quit (status $status) before it was killed" >&2; return 1; }
  printf '%s\n' "$line" >"$work/board.kept"
  echo "killed the app at: $line"
}

kept_board=""
while [ $# -gt 0 ]; do
  scene_args=()
  same_board=0
  case "$1" in
    --pay-orders) echo "== pay $2 order(s)"; pay_orders "$2" || exit 1; shift 2; continue ;;
    --kill-at-board) echo "== killed at the board: $2"; kill_at_board "$2" || exit 1; shift 2; continue ;;
    --same-board) same_board=1; shift ;;
    --scene) scene_args=(--scene "$2"); shift 2 ;;
  esac
  script="$1"; shift
  echo "== ${scene_args[*]} $script"
  if ! timeout 120 "$kesh" "${app_args[@]}" "${scene_args[@]}" --script "$script" | tee "$work/last.out"; then
    echo "run_e2e: $script failed" >&2
    exit 1
  fi
  if [ "$same_board" = 1 ]; then
    kept_board="$(cat "$work/board.kept" 2>/dev/null || true)"
    now="$(board_line "$work/last.out")"
    if [ -z "$kept_board" ] || [ "$now" != "$kept_board" ]; then
      echo "run_e2e: the board came back as" >&2; echo "  ${now:-nothing}" >&2
      echo "but was" >&2; echo "  ${kept_board:-nothing}" >&2
      exit 1
    fi
    echo "the board came back as it was"
  fi
done
